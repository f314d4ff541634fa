#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/ScrollModel.hpp>

#include <QPointF>
#include <QTimer>

#include <functional>

class QWheelEvent;
class QWidget;

namespace platform::ui {

// How far a wheel event scrolls, in points: a notch of a mouse wheel (120 units) is 48 points; a trackpad
// reports its pixels.
[[nodiscard]] QPointF wheelScrollDelta(const QWheelEvent& event);

// How long the wheel rests before its burst of steps counts as one finished scroll.
inline constexpr int wheelPauseMilliseconds = 150;

// The sideways scrolling of a strip view: a scroll model that a pan on the view drags and flings and that the
// wheel moves (horizontal, else vertical). A wheel step counts as a drag; a pause of the wheel is reported as
// the end of a drag without deceleration.
class StripScroller {
public:
    // `didScroll` runs on every move of the content, before the move is reported.
    StripScroller(QWidget& view, std::function<void()> didScroll);
    ~StripScroller();
    StripScroller(const StripScroller&) = delete;
    StripScroller& operator=(const StripScroller&) = delete;

    [[nodiscard]] ScrollModel& model() { return model_; }
    [[nodiscard]] const ScrollModel& model() const { return model_; }
    [[nodiscard]] PanGestureRecognizer& panGestureRecognizer() { return pan_; }
    // The model's events, with the wheel's steps reported as a drag's.
    [[nodiscard]] reactive::Observable<ScrollEvent> events() const { return events_.asObservable(); }
    // Moving the content for a wheel step right now.
    [[nodiscard]] bool isWheelScrolling() const { return isWheelScrolling_; }

    // The view's wheel events: each moves the content along the strip.
    void scrollByWheel(QWheelEvent& event);

private:
    ScrollModel model_;
    PanGestureRecognizer pan_;
    reactive::PublishSubject<ScrollEvent> events_;
    reactive::Disposable modelEvents_;
    QTimer wheelEnd_;
    bool isWheelScrolling_ = false;
};

} // namespace platform::ui
