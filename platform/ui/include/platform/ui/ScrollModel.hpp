#pragma once

#include <platform/geometry/EdgeInsets.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/GestureRecognizer.hpp>

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>

namespace platform::ui {

// What a scroll model reports, in the order it happens.
struct ScrollEvent {
    enum class Kind {
        didScroll,
        willBeginDragging,
        // The owner may change *targetContentOffset; deceleration then ends exactly there.
        willEndDragging,
        didEndDragging,
        willBeginDecelerating,
        didEndDecelerating,
        didEndScrollingAnimation,
    };
    Kind kind = Kind::didScroll;
    QPointF contentOffset;
    // willEndDragging: the release velocity in points per second.
    QPointF velocity;
    std::shared_ptr<QPointF> targetContentOffset;
    // didEndDragging: whether deceleration follows.
    bool willDecelerate = false;
};

// The scrolling of a painted view: the content offset moved by a finger (tracking, then dragging), coasting
// after release (decelerating) to a target the owner can adjust, and animated scrolls made in code. Offsets
// stay between -inset (top, left) and content size - viewport size + inset (bottom, right); insets may be
// negative.
class ScrollModel {
public:
    // Speed kept per millisecond while coasting.
    static constexpr double normalDecelerationRate = 0.998;

    ScrollModel();
    ~ScrollModel();
    ScrollModel(const ScrollModel&) = delete;
    ScrollModel& operator=(const ScrollModel&) = delete;

    reactive::Observable<ScrollEvent> events() const { return events_.asObservable(); }

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size);
    QSizeF viewportSize() const { return viewportSize_; }
    void setViewportSize(const QSizeF& size);
    geometry::EdgeInsets contentInset() const { return inset_; }
    void setContentInset(const geometry::EdgeInsets& inset);
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }

    QPointF minimumOffset() const;
    QPointF maximumOffset() const;
    QPointF contentOffset() const { return offset_; }
    // Stops any coasting or animation. Animated: moves there over 0.3 s and reports the end of the animation.
    void setContentOffset(const QPointF& offset, bool animated);

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // A finger (or the mouse) at a point of the viewport; a touch stops any coasting where it is.
    void beginTracking(const QPointF& point);
    // The finger moved; `seconds` is the event's time, for the release velocity.
    void trackTo(const QPointF& point, double seconds);
    // The finger lifted; without a velocity the one measured from the last moves is used.
    void endTracking(std::optional<QPointF> velocity = std::nullopt);

private:
    void setOffset(const QPointF& offset);
    void emitEvent(ScrollEvent event);
    void emitEvent(ScrollEvent::Kind kind);
    QPointF clamped(const QPointF& offset) const;
    void stopMotion();

    reactive::PublishSubject<ScrollEvent> events_;
    QSizeF contentSize_;
    QSizeF viewportSize_;
    geometry::EdgeInsets inset_;
    double decelerationRate_ = normalDecelerationRate;
    QPointF offset_;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    QPointF trackStartPoint_;
    QPointF trackStartOffset_;
    QPointF lastPoint_;
    double lastTime_ = 0.0;
    QPointF measuredVelocity_;
    Animation motion_;
};

// Feeds a pan recognizer's state at `point` (in the scrolling view) into the model, as a finger drags content:
// tracking from the start, a fling at the end, and a cancel stopping where it is.
void trackPan(ScrollModel& model, GestureState state, const QPointF& point);

} // namespace platform::ui
