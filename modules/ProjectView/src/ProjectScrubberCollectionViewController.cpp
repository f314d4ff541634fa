#include "ProjectView/ProjectScrubberCollectionViewController.hpp"

#include "ScrubberStripView.hpp"

#include "ProjectView/ScrubberGeometry.hpp"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace project_view {

using platform::reactive::Observable;
using platform::ui::ScrollEvent;

namespace {

double primaryScreenLongerSide()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 0;
    }
    const QRect bounds = screen->geometry();
    return std::max(bounds.width(), bounds.height());
}

} // namespace

ProjectScrubberCollectionViewController::ProjectScrubberCollectionViewController(
    std::function<double()> screenLongerSide)
    : screenLongerSide_(screenLongerSide ? std::move(screenLongerSide) : primaryScreenLongerSide)
{
}

ProjectScrubberCollectionViewController::~ProjectScrubberCollectionViewController() = default;

void ProjectScrubberCollectionViewController::setDuration(double duration)
{
    duration_ = duration;
    _cellCount = scrubber_geometry::cellCount(duration, screenLongerSide_());
    _contentWidth = scrubber_geometry::contentWidth(duration);
    if (strip_) {
        strip_->setCellCount(_cellCount);
        adjustInsets();
    }
}

std::unique_ptr<QWidget> ProjectScrubberCollectionViewController::loadView()
{
    auto strip = std::make_unique<ScrubberStripView>();
    strip_ = strip.get();
    return strip;
}

void ProjectScrubberCollectionViewController::viewDidLoad()
{
    strip_->setAttribute(Qt::WA_NoSystemBackground);
    strip_->willLayOut = [this] { adjustInsets(); };
    strip_->setCellCount(_cellCount);

    const QPointer<ProjectScrubberCollectionViewController> weakSelf(this);
    const auto events = strip_->events();
    // Offset changes count only while the user touches the strip or it coasts; drag ends and the end of a
    // coast end the scrub.
    const auto offsetChanges = events
                                   .filter([](const ScrollEvent& event) {
                                       return event.kind == ScrollEvent::Kind::didScroll;
                                   })
                                   .map([weakSelf](const ScrollEvent&) {
                                       return weakSelf ? weakSelf->offsetChangeFlag() : std::nullopt;
                                   });
    const auto dragEnds = events
                              .filter([](const ScrollEvent& event) {
                                  return event.kind == ScrollEvent::Kind::didEndDragging;
                              })
                              .map([weakSelf](const ScrollEvent& event) {
                                  return weakSelf ? weakSelf->dragEndFlag(event.willDecelerate) : std::nullopt;
                              });
    const auto decelerationEnds = events
                                      .filter([](const ScrollEvent& event) {
                                          return event.kind == ScrollEvent::Kind::didEndDecelerating;
                                      })
                                      .map([](const ScrollEvent&) { return std::optional<bool>(false); });
    observable_ = Observable<std::optional<bool>>::merge({ offsetChanges, dragEnds, decelerationEnds })
                      .filter([weakSelf](const std::optional<bool>& flag) { return weakSelf && flag.has_value(); })
                      .map([weakSelf](const std::optional<bool>& flag) {
                          return ScrubPair { weakSelf->currentTick(), *flag };
                      })
                      .distinctUntilChanged()
                      .doOnNext([weakSelf](const ScrubPair& pair) {
                          if (weakSelf) {
                              weakSelf->_tick = pair.tick;
                          }
                      });
}

std::optional<bool> ProjectScrubberCollectionViewController::offsetChangeFlag() const
{
    if (strip_->isTracking() || strip_->isDecelerating()) {
        return true;
    }
    return std::nullopt;
}

std::optional<bool> ProjectScrubberCollectionViewController::dragEndFlag(bool willDecelerate) const
{
    if (willDecelerate || strip_->isDecelerating()) {
        return std::nullopt;
    }
    return false;
}

double ProjectScrubberCollectionViewController::currentTick() const
{
    const auto& model = strip_->scrollModel();
    return scrubber_geometry::tickAt(model.contentOffset().x(), model.contentInset().left, duration_);
}

void ProjectScrubberCollectionViewController::adjustInsets()
{
    if (!strip_) {
        return;
    }
    auto& model = strip_->scrollModel();
    const double width = strip_->width();
    const double left = scrubber_geometry::leftInset(width);
    const double right = scrubber_geometry::rightInset(width, _contentWidth, _cellCount);
    const auto inset = model.contentInset();
    if (inset.left == left && inset.right == right) {
        return;
    }
    model.setContentInset({ 0, left, 0, right });
    model.setContentOffset(QPointF(scrubber_geometry::offsetFor(_tick, left), 0), false);
}

void ProjectScrubberCollectionViewController::placeTick(double tick)
{
    const double clamped = std::min(std::max(tick, 0.0), duration_);
    _tick = clamped;
    if (strip_) {
        auto& model = strip_->scrollModel();
        model.setContentOffset(QPointF(scrubber_geometry::offsetFor(clamped, model.contentInset().left), 0), false);
    }
}

ScrubberStripView* ProjectScrubberCollectionViewController::stripView() const
{
    return strip_;
}

bool ProjectScrubberCollectionViewController::isDecelerating() const
{
    return strip_ && strip_->isDecelerating();
}

void ProjectScrubberCollectionViewController::stopDeceleration()
{
    if (isDecelerating()) {
        auto& model = strip_->scrollModel();
        model.setContentOffset(model.contentOffset(), false);
    }
}

} // namespace project_view
