#include <ComposerView/TimelineState.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Model/Worker.hpp>
#include <Worker/CompositionPlacement.hpp>

#include <Common/Constants.hpp>

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace composer_view {

namespace Constants = common::Constants;

namespace {

constexpr int cursorWidth = 2;

std::int64_t truncated(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

// The order of the ids' canonical upper-case strings (8-4-4-4-12 hexadecimal digits), without making strings:
// fixed-width hexadecimal compares like the numbers it spells, field by field.
bool precedesAsString(const QUuid& a, const QUuid& b)
{
    if (a.data1 != b.data1) {
        return a.data1 < b.data1;
    }
    if (a.data2 != b.data2) {
        return a.data2 < b.data2;
    }
    if (a.data3 != b.data3) {
        return a.data3 < b.data3;
    }
    return std::lexicographical_compare(std::begin(a.data4), std::end(a.data4), std::begin(b.data4), std::end(b.data4));
}

double tickX(double tick, double cursorX)
{
    return Constants::timelinePointsPerTick * tick + cursorX;
}

} // namespace

TimelineViewController::TimelineViewController(
    bool isSimpleUIStyle, std::shared_ptr<const TimelineThumbnailSource> thumbnails)
    : isSimpleUIStyle_(isSimpleUIStyle)
    , thumbnails_(thumbnails ? std::move(thumbnails)
                             : std::make_shared<const TimelineThumbnailSource>(TimelineThumbnailSource::standard()))
    , poolParent_(std::make_unique<QWidget>())
    , timelineGestureRecognizer_(isSimpleUIStyle)
{
}

TimelineViewController::~TimelineViewController()
{
    thumbnailCreated_.dispose();
}

std::unique_ptr<QWidget> TimelineViewController::loadView()
{
    auto root = std::make_unique<QWidget>();
    backgroundView_ = new TimelineBackgroundView(root.get());
    scrollView_ = new TimelineStripView(root.get());
    cursorView_ = new QWidget(root.get());
    cursorView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cursorView_->setAutoFillBackground(true);
    QPalette red = cursorView_->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    cursorView_->setPalette(red);
    root->installEventFilter(this);
    return root;
}

void TimelineViewController::viewDidLoad()
{
    tapGestureRecognizer_.attach(scrollView_);
    timelineGestureRecognizer_.requireToFail(&tapGestureRecognizer_);
    timelineGestureRecognizer_.attach(scrollView_);
    scrollView_->panGestureRecognizer().requireToFail(&timelineGestureRecognizer_);
    // Escape cancels a drag under way; the drag then restores the document from before it.
    connect(scrollView_, &TimelineStripView::escapePressed, this, [this] {
        const auto state = timelineGestureRecognizer_.state();
        if (state == platform::ui::GestureState::began || state == platform::ui::GestureState::changed) {
            timelineGestureRecognizer_.setEnabled(false);
            timelineGestureRecognizer_.setEnabled(true);
        }
    });
    if (thumbnails_->cache != nullptr) {
        const QPointer<TimelineViewController> self(this);
        thumbnailCreated_ = thumbnails_->cache->thumbnailCreated().subscribe(
            [self](const thumbnail_cache::ThumbnailCreated& created) {
                if (self) {
                    self->reloadThumbnails(created.id, created.index);
                }
            });
    }
    layOutViews();
}

bool TimelineViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layOutViews();
    }
    return ViewController::eventFilter(watched, event);
}

void TimelineViewController::layOutViews()
{
    const QRect bounds = view()->rect();
    backgroundView_->setGeometry(bounds);
    scrollView_->setGeometry(bounds);
    cursorView_->setGeometry(qRound(cursorLeading_), 0, cursorWidth, bounds.height());
    cursorView_->raise();
}

QRectF TimelineViewController::tileFrame(
    const model::ComposedElement& layer, std::int64_t index, double cursorX, double y, double height)
{
    const double x = tickX(
        static_cast<double>(index) * Constants::timelineTicksPerThumbnail + static_cast<double>(layer.startTick), cursorX);
    const double end = tickX(static_cast<double>(layer.startTick + layer.duration()), cursorX);
    return { x, y, std::min(end, x + Constants::timelineThumbnailWidth) - x, height };
}

void TimelineViewController::updateLayout(
    const model::CompositionDocument& document, const TimelineLayout& layout, ThumbnailRefresh thumbnailRefresh)
{
    view();
    backgroundView_->update(layout);
    const double width = scrollView_->boundsSize().width();
    const std::int64_t windowStart = std::max<std::int64_t>(0,
        truncated(static_cast<double>(document.playheadTick) - layout.cursorX / Constants::timelinePointsPerTick
            - static_cast<double>(windowLeadTicks)));
    window_ = { windowStart,
        windowStart + truncated(static_cast<double>(windowLeadTicks) + width / Constants::timelinePointsPerTick) };
    if (scrollView_->scrollModel().contentSize() != layout.contentSize) {
        scrollView_->setContentSize(layout.contentSize);
    }
    if (cursorLeading_ != layout.cursorX - 1) {
        cursorLeading_ = layout.cursorX - 1;
        layOutViews();
    }
    std::vector<const model::ComposedElement*> layers;
    layers.reserve(document.composition.composedElements.size());
    for (const auto& layer : document.composition.composedElements) {
        layers.push_back(&layer);
    }
    std::sort(layers.begin(), layers.end(), [](const auto* a, const auto* b) { return precedesAsString(a->id, b->id); });
    for (std::size_t i = 0; i < layers.size(); ++i) {
        updateLayoutInfo(i, *layers[i], document, layout, thumbnailRefresh);
    }
    while (layoutInfos_.size() > layers.size()) {
        for (auto* tile : layoutInfos_.back().thumbnailViews) {
            recycleThumbnailView(tile);
        }
        layoutInfos_.pop_back();
    }
}

void TimelineViewController::updateLayoutInfo(std::size_t position, const model::ComposedElement& layer,
    const model::CompositionDocument& document, const TimelineLayout& layout, ThumbnailRefresh refresh)
{
    while (position < layoutInfos_.size()) {
        if (!precedesAsString(layoutInfos_[position].composedElementId, layer.id)) {
            break;
        }
        // A layer that is gone.
        for (auto* tile : layoutInfos_[position].thumbnailViews) {
            recycleThumbnailView(tile);
        }
        layoutInfos_.erase(layoutInfos_.begin() + static_cast<std::ptrdiff_t>(position));
    }
    if (position >= layoutInfos_.size() || layoutInfos_[position].composedElementId != layer.id) {
        ComposedElementLayoutInfo info { layer.id, layer.element.id(), {}, {} };
        if (layer.worker) {
            info.loadableIds = layer.worker->loadableIds();
        }
        layoutInfos_.insert(layoutInfos_.begin() + static_cast<std::ptrdiff_t>(position), std::move(info));
    }
    auto& tiles = layoutInfos_[position].thumbnailViews;
    const std::int64_t first0 = tiles.empty() ? -1 : tiles.front()->index;
    const std::int64_t last0 = tiles.empty() ? -2 : tiles.back()->index;
    const double perTile = Constants::timelineTicksPerThumbnail;
    const auto start = static_cast<double>(layer.startTick);
    const std::int64_t lastOfLayer = truncated(static_cast<double>(std::max<std::int64_t>(layer.duration() - 1, 0)) / perTile);
    const std::int64_t first = std::max<std::int64_t>(0, truncated((static_cast<double>(window_.first) - start) / perTile));
    const std::int64_t last = std::min(lastOfLayer, truncated((static_cast<double>(window_.second) - start) / perTile));

    if (first0 >= 0 && first0 < first) {
        const auto count = std::min<std::int64_t>(static_cast<std::int64_t>(tiles.size()), first - first0);
        for (std::int64_t i = 0; i < count; ++i) {
            recycleThumbnailView(tiles[static_cast<std::size_t>(i)]);
        }
        tiles.erase(tiles.begin(), tiles.begin() + count);
    }
    if (last < last0 && !tiles.empty()) {
        const auto count = std::min<std::int64_t>(static_cast<std::int64_t>(tiles.size()), last0 - last);
        for (std::int64_t i = 0; i < count; ++i) {
            recycleThumbnailView(tiles.back());
            tiles.pop_back();
        }
    }
    if (last < first) {
        return;
    }
    const auto& selected = document.selectedComposedElement;
    const bool isSelected = selected && selected->id == layer.id;
    TileStyle style;
    style.isDimmed = !isSelected;
    style.isHidden = layout.isSingleLayerMode && !isSelected;
    const bool reload = refresh == ThumbnailRefresh::all || (refresh == ThumbnailRefresh::selected && isSelected);
    if (layer.layerIndex < layout.firstLayerIndex || layer.layerIndex > layout.lastLayerIndex) {
        style.y = scrollView_->boundsSize().height();
        style.height = 0;
    } else {
        const auto row = static_cast<std::size_t>(layout.lastLayerIndex - layer.layerIndex);
        if (row < layout.rows.size()) {
            style.y = layout.rows[row].y;
            style.height = layout.rows[row].height;
        }
    }
    for (auto* tile : tiles) {
        placeTile(*tile, layer, style, layout.cursorX);
        if (reload) {
            tile->updateThumbnail(layer);
        }
    }
    const std::int64_t firstNow = tiles.empty() ? -1 : tiles.front()->index;
    const std::int64_t lastNow = tiles.empty() ? -2 : tiles.back()->index;
    std::vector<TimelineThumbnailView*> front;
    std::vector<TimelineThumbnailView*> back;
    if (tiles.empty()) {
        for (std::int64_t k = first; k <= last; ++k) {
            back.push_back(makeThumbnailView(k, layer, style, layout.cursorX));
        }
    } else {
        for (std::int64_t k = first; k < firstNow; ++k) {
            front.push_back(makeThumbnailView(k, layer, style, layout.cursorX));
        }
        for (std::int64_t k = lastNow + 1; k <= last; ++k) {
            back.push_back(makeThumbnailView(k, layer, style, layout.cursorX));
        }
    }
    tiles.insert(tiles.begin(), front.begin(), front.end());
    tiles.insert(tiles.end(), back.begin(), back.end());
}

void TimelineViewController::placeTile(
    TimelineThumbnailView& tile, const model::ComposedElement& layer, const TileStyle& style, double cursorX) const
{
    tile.setGeometry(tileFrame(layer, tile.index, cursorX, style.y, style.height).toRect());
    tile.setDimmed(style.isDimmed);
    tile.setHidden(style.isHidden);
}

TimelineThumbnailView* TimelineViewController::makeThumbnailView(
    std::int64_t index, const model::ComposedElement& layer, const TileStyle& style, double cursorX)
{
    TimelineThumbnailView* tile = nullptr;
    if (!unusedThumbnailViews_.empty()) {
        tile = unusedThumbnailViews_.back();
        unusedThumbnailViews_.pop_back();
        tile->setParent(scrollView_->contentView());
    } else {
        tile = new TimelineThumbnailView(thumbnails_, scrollView_->contentView());
    }
    tile->index = index;
    placeTile(*tile, layer, style, cursorX);
    tile->updateThumbnail(layer);
    // Behind the selected layer's marks.
    tile->lower();
    if (!style.isHidden) {
        tile->show();
    }
    return tile;
}

void TimelineViewController::recycleThumbnailView(TimelineThumbnailView* tile)
{
    tile->hide();
    tile->setParent(poolParent_.get());
    tile->recycle();
    unusedThumbnailViews_.push_back(tile);
}

void TimelineViewController::updateSelectedComposedElementView(
    const model::CompositionDocument& document, const TimelineState* timelineState)
{
    view();
    if (!document.selectedComposedElement) {
        if (selectedComposedElementView_) {
            selectedComposedElementView_->hide();
        }
        return;
    }
    if (!selectedComposedElementView_) {
        selectedComposedElementView_
            = new TimelineSelectedComposedElementView(isSimpleUIStyle_, scrollView_->contentView());
    }
    const QSizeF size = scrollView_->boundsSize();
    selectedComposedElementView_->update(document, timelineState, size.width(), size.height());
    selectedComposedElementView_->raise();
}

void TimelineViewController::scrollToSelectedComposedElement(const model::CompositionDocument& document, bool animated)
{
    const auto& selected = document.selectedComposedElement;
    const auto top = topLayerIndex(document, isSimpleUIStyle_);
    // The simple style always has a selected row, with or without a layer on it.
    if ((!selected && !isSimpleUIStyle_) || !top) {
        return;
    }
    const QPointF current = scrollView_->contentOffset();
    const double x = Constants::timelinePointsPerTick * static_cast<double>(document.playheadTick);
    const double viewHeight = scrollView_->boundsSize().height();
    const double rowTop = isSimpleUIStyle_
        ? (collapsedRowHeight(viewHeight) + Constants::timelineRowSpacing)
            * static_cast<double>(*top - document.selectedLayerIndex)
        : Constants::timelineRowPitch * static_cast<double>(*top - selected->layerIndex);
    const double rowBottom = rowTop + Constants::timelineThumbnailHeight;
    const double y = std::min(rowTop, std::max(current.y(), std::max(0.0, rowBottom - viewHeight)));
    if (QPointF(x, y) == current) {
        return;
    }
    if (animated) {
        isAnimatingVertically = true;
        stopScrollAnimation();
        isAnimating = true;
        scrollView_->scrollModel().setContentOffset(QPointF(x, y), true);
    } else {
        setOffsetWithoutAnimation(QPointF(x, y));
    }
}

void TimelineViewController::setOffsetWithoutAnimation(const QPointF& offset)
{
    const bool wasEnabled = scrollView_->isScrollEnabled();
    scrollView_->setScrollEnabled(false);
    stopScrollAnimation();
    isAnimating = false;
    scrollView_->setContentOffset(offset);
    scrollView_->setScrollEnabled(wasEnabled);
}

void TimelineViewController::stopScrollAnimation()
{
    if (isAnimating) {
        isAnimating = false;
        scrollView_->setContentOffset(scrollView_->contentOffset());
    }
}

void TimelineViewController::hideOthersOnSelectedLayer(const model::CompositionDocument& document)
{
    if (scrollView_->boundsSize().height() != Constants::timelineThumbnailHeight) {
        return;
    }
    std::vector<QUuid> others;
    if (const auto& selected = document.selectedComposedElement) {
        for (const auto& layer : document.composition.composedElements) {
            if (!(layer == *selected) && layer.layerIndex == selected->layerIndex) {
                others.push_back(layer.id);
            }
        }
    }
    for (const auto& info : layoutInfos_) {
        const bool hidden = std::find(others.begin(), others.end(), info.composedElementId) != others.end();
        for (auto* tile : info.thumbnailViews) {
            tile->setHidden(hidden);
        }
    }
}

void TimelineViewController::updateContentInsetAndPlayhead(const model::CompositionDocument& document)
{
    double top = 0;
    const auto& selected = document.selectedComposedElement;
    if (scrollView_->boundsSize().height() == Constants::timelineThumbnailHeight && selected) {
        top = Constants::timelineRowPitch
            * static_cast<double>(
                selected->layerIndex - topLayerIndex(document, isSimpleUIStyle_).value_or(selected->layerIndex));
    }
    auto& model = scrollView_->scrollModel();
    if (model.contentInset().top != top) {
        auto inset = model.contentInset();
        inset.top = top;
        inset.left = inset.bottom = inset.right = 0;
        model.setContentInset(inset);
    }
    const double x = Constants::timelinePointsPerTick * static_cast<double>(document.playheadTick);
    if (scrollView_->contentOffset().x() != x) {
        setOffsetWithoutAnimation(QPointF(x, scrollView_->contentOffset().y()));
    }
}

void TimelineViewController::updateDimming(const std::optional<QUuid>& selectedComposedElementId)
{
    for (const auto& info : layoutInfos_) {
        const bool isSelected = selectedComposedElementId && *selectedComposedElementId == info.composedElementId;
        for (auto* tile : info.thumbnailViews) {
            if (tile->isDimmed() == isSelected) {
                tile->setDimmed(!isSelected);
            }
        }
    }
}

void TimelineViewController::reloadThumbnails(const QUuid& loadableId)
{
    for (const auto& info : layoutInfos_) {
        if (std::find(info.loadableIds.begin(), info.loadableIds.end(), loadableId) == info.loadableIds.end()) {
            continue;
        }
        for (auto* tile : info.thumbnailViews) {
            if (tile->thumbnailIndex()) {
                tile->setImage(thumbnails_->cache->cachedThumbnail(info.elementId, *tile->thumbnailIndex()));
            }
        }
    }
}

void TimelineViewController::reloadThumbnails(const QUuid& elementId, std::int64_t thumbnailIndex)
{
    for (const auto& info : layoutInfos_) {
        if (info.elementId != elementId) {
            continue;
        }
        for (auto* tile : info.thumbnailViews) {
            if (tile->thumbnailIndex() == thumbnailIndex) {
                tile->setImage(thumbnails_->cache->cachedThumbnail(elementId, thumbnailIndex));
            }
        }
    }
}

std::vector<TimelineViewController::LayerTiles> TimelineViewController::layerTiles() const
{
    std::vector<LayerTiles> result;
    for (const auto& info : layoutInfos_) {
        LayerTiles entry { info.composedElementId, {} };
        entry.tiles.assign(info.thumbnailViews.begin(), info.thumbnailViews.end());
        result.push_back(std::move(entry));
    }
    return result;
}

} // namespace composer_view
