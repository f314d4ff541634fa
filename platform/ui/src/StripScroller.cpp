#include <platform/ui/StripScroller.hpp>

#include <QWheelEvent>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double pointsPerNotch = 48;

} // namespace

QPointF wheelScrollDelta(const QWheelEvent& event)
{
    return event.pixelDelta().isNull() ? QPointF(event.angleDelta()) / 120.0 * pointsPerNotch
                                       : QPointF(event.pixelDelta());
}

StripScroller::StripScroller(QWidget& view, std::function<void()> didScroll)
{
    pan_.attach(&view);
    QObject::connect(&pan_, &GestureRecognizer::action, &pan_,
        [this, &view](GestureState state) { trackPan(model_, state, pan_.location(&view)); });
    modelEvents_ = model_.events().subscribe([this, didScroll = std::move(didScroll)](const ScrollEvent& event) {
        if (event.kind == ScrollEvent::Kind::didScroll && didScroll) {
            didScroll();
        }
        events_.onNext(event);
    });
    wheelEnd_.setSingleShot(true);
    wheelEnd_.setInterval(wheelPauseMilliseconds);
    QObject::connect(&wheelEnd_, &QTimer::timeout, &wheelEnd_, [this] {
        ScrollEvent end;
        end.kind = ScrollEvent::Kind::didEndDragging;
        end.contentOffset = model_.contentOffset();
        end.willDecelerate = false;
        events_.onNext(end);
    });
}

StripScroller::~StripScroller()
{
    modelEvents_.dispose();
}

void StripScroller::scrollByWheel(QWheelEvent& event)
{
    // Qt turns a vertical wheel with Shift horizontal already.
    const QPointF delta = wheelScrollDelta(event);
    const double along = delta.x() != 0 ? delta.x() : delta.y();
    const QPointF low = model_.minimumOffset();
    const QPointF high = model_.maximumOffset();
    QPointF offset = model_.contentOffset();
    offset.setX(std::clamp(offset.x() - along, low.x(), std::max(low.x(), high.x())));
    isWheelScrolling_ = true;
    model_.setContentOffset(offset, false);
    isWheelScrolling_ = false;
    wheelEnd_.start();
    event.accept();
}

} // namespace platform::ui
