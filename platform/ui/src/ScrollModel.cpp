#include <platform/ui/ScrollModel.hpp>

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr std::chrono::milliseconds scrollAnimationDuration { 300 };
// Coasting stops once the speed falls below this (points per second).
constexpr double restingSpeed = 5.0;
constexpr double longestCoast = 3000.0;
// Beyond the ends, the content follows the finger at this fraction.
constexpr double rubberBand = 0.5;
// Movement before tracking turns into dragging.
constexpr double dragThreshold = 1.0;

} // namespace

ScrollModel::ScrollModel() = default;

ScrollModel::~ScrollModel()
{
    stopMotion();
}

void ScrollModel::setContentSize(const QSizeF& size)
{
    contentSize_ = size;
}

void ScrollModel::setViewportSize(const QSizeF& size)
{
    viewportSize_ = size;
}

void ScrollModel::setContentInset(const geometry::EdgeInsets& inset)
{
    inset_ = inset;
}

QPointF ScrollModel::minimumOffset() const
{
    return { -inset_.left, -inset_.top };
}

QPointF ScrollModel::maximumOffset() const
{
    const QPointF minimum = minimumOffset();
    return { std::max(minimum.x(), contentSize_.width() - viewportSize_.width() + inset_.right),
        std::max(minimum.y(), contentSize_.height() - viewportSize_.height() + inset_.bottom) };
}

QPointF ScrollModel::clamped(const QPointF& offset) const
{
    const QPointF minimum = minimumOffset();
    const QPointF maximum = maximumOffset();
    return { std::clamp(offset.x(), minimum.x(), maximum.x()), std::clamp(offset.y(), minimum.y(), maximum.y()) };
}

void ScrollModel::emitEvent(ScrollEvent::Kind kind)
{
    ScrollEvent event;
    event.kind = kind;
    emitEvent(std::move(event));
}

void ScrollModel::emitEvent(ScrollEvent event)
{
    event.contentOffset = offset_;
    events_.onNext(event);
}

void ScrollModel::setOffset(const QPointF& offset)
{
    if (offset == offset_) {
        return;
    }
    offset_ = offset;
    emitEvent(ScrollEvent::Kind::didScroll);
}

void ScrollModel::stopMotion()
{
    decelerating_ = false;
    // Stopping runs the completion with finished = false, which reports nothing.
    motion_.stop();
}

void ScrollModel::setContentOffset(const QPointF& offset, bool animated)
{
    stopMotion();
    if (!animated) {
        setOffset(offset);
        return;
    }
    const QPointF start = offset_;
    motion_ = Animator::animate(
        Timing { scrollAnimationDuration, Easing::easeInOut, std::nullopt, std::chrono::milliseconds(0) },
        [this, start, offset](double progress) { setOffset(start + (offset - start) * progress); },
        [this](bool finished) {
            if (finished) {
                emitEvent(ScrollEvent::Kind::didEndScrollingAnimation);
            }
        },
        this);
}

void ScrollModel::beginTracking(const QPointF& point)
{
    stopMotion();
    tracking_ = true;
    dragging_ = false;
    trackStartPoint_ = point;
    trackStartOffset_ = offset_;
    lastPoint_ = point;
    lastTime_ = 0.0;
    measuredVelocity_ = {};
}

void ScrollModel::trackTo(const QPointF& point, double seconds)
{
    if (!tracking_) {
        return;
    }
    if (lastTime_ > 0.0 && seconds > lastTime_) {
        measuredVelocity_ = (point - lastPoint_) / (seconds - lastTime_);
    }
    lastTime_ = seconds;
    lastPoint_ = point;
    const QPointF moved = point - trackStartPoint_;
    if (!dragging_) {
        if (std::hypot(moved.x(), moved.y()) < dragThreshold) {
            return;
        }
        dragging_ = true;
        emitEvent(ScrollEvent::Kind::willBeginDragging);
    }
    const QPointF wanted = trackStartOffset_ - moved;
    const QPointF inside = clamped(wanted);
    // Past an end the content lags behind the finger.
    setOffset(inside + (wanted - inside) * rubberBand);
}

void ScrollModel::endTracking(std::optional<QPointF> velocity)
{
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    // The content moves against the finger.
    const QPointF contentVelocity = velocity ? *velocity : -measuredVelocity_;
    const double rate = std::clamp(decelerationRate_, 0.0, 0.9999);
    const QPointF coast = contentVelocity / 1000.0 * rate / (1.0 - rate);
    auto target = std::make_shared<QPointF>(clamped(offset_ + coast));
    ScrollEvent willEnd;
    willEnd.kind = ScrollEvent::Kind::willEndDragging;
    willEnd.velocity = contentVelocity;
    willEnd.targetContentOffset = target;
    emitEvent(willEnd);
    const QPointF destination = clamped(*target);
    const bool decelerate = destination != offset_;
    ScrollEvent didEnd;
    didEnd.kind = ScrollEvent::Kind::didEndDragging;
    didEnd.willDecelerate = decelerate;
    emitEvent(didEnd);
    if (!decelerate) {
        return;
    }
    decelerating_ = true;
    emitEvent(ScrollEvent::Kind::willBeginDecelerating);
    const double speed = std::max(std::hypot(contentVelocity.x(), contentVelocity.y()), restingSpeed * 2.0);
    const double duration = std::clamp(std::log(restingSpeed / speed) / std::log(rate), 150.0, longestCoast);
    const double endFactor = std::pow(rate, duration);
    const QPointF start = offset_;
    motion_ = Animator::animate(
        Timing { std::chrono::milliseconds(static_cast<long>(duration)), Easing::linear, std::nullopt,
            std::chrono::milliseconds(0) },
        [this, start, destination, rate, duration, endFactor](double t) {
            // Exponential decay of speed, scaled so that it arrives exactly at the destination.
            const double progress = t >= 1.0 ? 1.0 : (1.0 - std::pow(rate, t * duration)) / (1.0 - endFactor);
            setOffset(start + (destination - start) * progress);
        },
        [this](bool finished) {
            if (finished) {
                decelerating_ = false;
                emitEvent(ScrollEvent::Kind::didEndDecelerating);
            }
        },
        this);
}

void trackPan(ScrollModel& model, GestureState state, const QPointF& point)
{
    switch (state) {
    case GestureState::began:
        model.beginTracking(point);
        break;
    case GestureState::changed:
        model.trackTo(point, static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
        break;
    case GestureState::ended:
        model.endTracking();
        break;
    case GestureState::cancelled:
        model.endTracking(QPointF());
        break;
    default:
        break;
    }
}

} // namespace platform::ui
