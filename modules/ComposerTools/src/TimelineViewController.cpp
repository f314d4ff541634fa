#include <ComposerTools/TimelineViewController.hpp>

#include <ComposerTools/TimelineStripLayout.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace composer_tools {

using platform::ui::ScrollEvent;

namespace {

constexpr int cursorWidth = 2;

} // namespace

TimelineViewController::TimelineViewController(
    model::ComposableElementWrapper element, std::int64_t duration, TimelineThumbnailSource source)
    : element_(std::move(element))
    , duration_(duration)
    , source_(std::move(source))
{
    if (source_.provider) {
        provider_ = source_.provider(element_);
    }
}

TimelineViewController::~TimelineViewController() = default;

void TimelineViewController::applyColors(platform::ui::Appearance appearance)
{
    if (const auto color = platform::ui::namedColor(QStringLiteral("composerTimelineBackgroundNormal"), appearance)) {
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window, *color);
        view()->setPalette(palette);
    }
}

void TimelineViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (isViewLoaded() && traitCollection().appearance != previous.appearance) {
        applyColors(traitCollection().appearance);
    }
}

void TimelineViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setAutoFillBackground(true);
    applyColors(platform::ui::currentAppearance());
    scrollView_ = new StripScrollView(root);
    cursorView_ = new QWidget(root);
    cursorView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cursorView_->setAutoFillBackground(true);
    QPalette red = cursorView_->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    cursorView_->setPalette(red);
    cursorView_->setGeometry(-1, 0, cursorWidth, root->height());
    root->installEventFilter(this);
    if (source_.cache != nullptr) {
        source_.cache->thumbnailCreated()
            .subscribe([weak = weak_from_this(), this](const thumbnail_cache::ThumbnailCreated& created) {
                if (!weak.expired()) {
                    thumbnailCreated(created.id, created.index);
                }
            })
            .disposed(disposeBag_);
    }
}

StripScrollView* TimelineViewController::scrollView()
{
    view();
    return scrollView_;
}

QWidget* TimelineViewController::cursorView()
{
    view();
    return cursorView_;
}

const std::vector<ControllerMutationStream>& TimelineViewController::stateObservables()
{
    if (!stateObservables_) {
        StripScrollView* strip = scrollView();
        const std::int64_t duration = duration_;
        auto scrolling = strip->events()
                             .filter([strip = QPointer(strip)](const ScrollEvent& event) {
                                 return event.kind == ScrollEvent::Kind::didScroll && strip
                                     && strip->isScrollingByUser();
                             })
                             .map([](const ScrollEvent& event) { return event.contentOffset.x(); })
                             .distinctUntilChanged()
                             .map([duration](double x) { return timelineScrollReducer(x, duration); });
        auto resting = strip->events()
                           .filter([strip = QPointer(strip)](const ScrollEvent& event) {
                               if (event.kind == ScrollEvent::Kind::didEndDecelerating) {
                                   return true;
                               }
                               return event.kind == ScrollEvent::Kind::didEndDragging && !event.willDecelerate
                                   && strip && !strip->scrollModel().isDecelerating();
                           })
                           .map([](const ScrollEvent&) { return timelineScrollEndReducer(); });
        stateObservables_ = std::vector<ControllerMutationStream> { scrolling, resting };
    }
    return *stateObservables_;
}

void TimelineViewController::setStore(std::shared_ptr<ControllerStore> store)
{
    store_ = std::move(store);
    // The next layout pass, as the view gets its size.
    platform::async::MainQueue::async([weak = weak_from_this(), this] {
        if (!weak.expired()) {
            subscribeIfNeeded();
        }
    });
}

void TimelineViewController::subscribeIfNeeded()
{
    if (isSubscribed_ || !store_ || !isViewLoaded()) {
        return;
    }
    isSubscribed_ = true;
    store_->stateObservable()
        .subscribe([weak = weak_from_this(), this](const ControllerState& state) {
            if (weak.expired()) {
                return;
            }
            const std::int64_t tick = state.model.document.playheadTick;
            switch (state.action.kind()) {
            case ControllerAction::Kind::timelineScrolled:
                refresh(tick);
                break;
            case ControllerAction::Kind::initState:
                refresh(tick);
                scrollView_->setContentOffset(QPointF(timelineOffset(tick), 0));
                break;
            default:
                break;
            }
        })
        .disposed(disposeBag_);
}

bool TimelineViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        scrollView_->setGeometry(view()->rect());
        cursorView_->resize(cursorWidth, view()->height());
        subscribeIfNeeded();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void TimelineViewController::refresh(std::int64_t tick)
{
    StripScrollView* strip = scrollView();
    const double width = strip->width();
    const TimelineStripWindow window = timelineStripWindow(tick, width, duration_);
    if (strip->scrollModel().contentSize() != window.contentSize) {
        strip->setContentSize(window.contentSize);
    }
    const int cursorX = static_cast<int>(window.cursorX) - 1;
    if (cursorView_->x() != cursorX) {
        cursorView_->move(cursorX, 0);
    }

    const std::int64_t first = thumbnailViews_.empty() ? -1 : thumbnailViews_.front()->index;
    const std::int64_t last = thumbnailViews_.empty() ? -2 : thumbnailViews_.back()->index;
    std::vector<TimelineThumbnailView*> tiles = thumbnailViews_;
    if (0 <= first && first < window.firstWanted) {
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(window.firstWanted - first), tiles.size());
        std::for_each(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(count),
            [this](TimelineThumbnailView* tile) { recycle(tile); });
        tiles.erase(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (window.lastWanted < last) {
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(last - window.lastWanted), tiles.size());
        std::for_each(tiles.end() - static_cast<std::ptrdiff_t>(count), tiles.end(),
            [this](TimelineThumbnailView* tile) { recycle(tile); });
        tiles.erase(tiles.end() - static_cast<std::ptrdiff_t>(count), tiles.end());
    }
    if (window.lastWanted < window.firstWanted) {
        thumbnailViews_ = std::move(tiles);
        return;
    }
    for (TimelineThumbnailView* tile : tiles) {
        tile->setGeometry(timelineTileFrame(tile->index, window.cursorX, duration_).toAlignedRect());
    }
    const auto made = [&](std::int64_t from, std::int64_t to) {
        std::vector<TimelineThumbnailView*> fresh;
        for (std::int64_t index = from; index <= to; ++index) {
            fresh.push_back(makeTile(index, window.cursorX));
        }
        return fresh;
    };
    std::vector<TimelineThumbnailView*> result;
    if (first < window.firstWanted) {
        if (last < window.firstWanted) {
            result = made(window.firstWanted, window.lastWanted);
        } else {
            result = std::move(tiles);
            const auto appended = made(last + 1, window.lastWanted);
            result.insert(result.end(), appended.begin(), appended.end());
        }
    } else if (window.lastWanted < first) {
        result = made(window.firstWanted, window.lastWanted);
    } else {
        result = made(window.firstWanted, first - 1);
        result.insert(result.end(), tiles.begin(), tiles.end());
        if (last < window.lastWanted) {
            const auto appended = made(last + 1, window.lastWanted);
            result.insert(result.end(), appended.begin(), appended.end());
        }
    }
    thumbnailViews_ = std::move(result);
}

void TimelineViewController::recycle(TimelineThumbnailView* tile)
{
    // Kept in the content view, hidden, so that the view still owns it.
    tile->hide();
    tile->recycle();
    unusedThumbnailViews_.push_back(tile);
}

TimelineThumbnailView* TimelineViewController::makeTile(std::int64_t index, double cursorX)
{
    const QRect frame = timelineTileFrame(index, cursorX, duration_).toAlignedRect();
    TimelineThumbnailView* tile = nullptr;
    if (unusedThumbnailViews_.empty()) {
        tile = new TimelineThumbnailView(frame, scrollView_->contentView());
    } else {
        tile = unusedThumbnailViews_.back();
        unusedThumbnailViews_.pop_back();
    }
    tile->index = index;
    tile->setGeometry(frame);
    if (source_.cache != nullptr) {
        tile->update(provider_, *source_.cache);
    }
    tile->show();
    return tile;
}

void TimelineViewController::thumbnailCreated(const QUuid& id, std::int64_t index)
{
    if (source_.cache == nullptr || id != element_.id()) {
        return;
    }
    for (TimelineThumbnailView* tile : thumbnailViews_) {
        if (tile->thumbnailIndex == index) {
            tile->setImage(source_.cache->cachedThumbnail(id, index));
        }
    }
}

} // namespace composer_tools
