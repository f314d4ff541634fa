#pragma once

#include <platform/reactive/Observable.hpp>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

// The states of a recognizer. Discrete recognizers (tap, swipe) go from possible straight to ended
// ("recognized"); continuous ones go through began and changed.
enum class GestureState { possible = 0, began = 1, changed = 2, ended = 3, cancelled = 4, failed = 5 };

// Where a touch comes from: a finger, a pen, the left mouse button acting as one finger, or the middle
// mouse button, which only panning recognizers take.
enum class TouchType { direct, pencil, mouse, middleButton };

struct Touch {
    int id = 0;
    TouchType type = TouchType::direct;
    QPointF globalPosition;
    QPointF previousGlobalPosition;
    // Seconds, from the event's time stamp.
    double timestamp = 0.0;
    // The pen's pressure, 0 to 1; 1 for fingers, the mouse and pens without a pressure axis.
    double force = 1.0;
    // The keyboard modifiers held when the touch went down (mouse and pen): Shift stands for a second finger,
    // Ctrl+click for a long press.
    Qt::KeyboardModifiers modifiers;

    QPointF location(const QWidget* view) const
    {
        return view != nullptr ? view->mapFromGlobal(globalPosition) : globalPosition;
    }
};

// The phases of a pinch made without touches: Ctrl with the wheel, or a trackpad's zoom gesture.
enum class ZoomPhase { begin, update, end };

// What one phase of a touch-less pinch makes of a recognizer: the state to report and the scale after it
// (a begin starts from the factor, an update multiplies, an end keeps the scale).
struct ZoomStep {
    GestureState state;
    double scale;
};
ZoomStep zoomStep(ZoomPhase phase, double scale, double factor);

// Recognizes a gesture from the touches that start in its view (or in a view inside it). The mouse acts as
// one finger. A recognizer that recognizes makes the other recognizers of the same touches fail unless one of
// the pair answers that they may recognize together; one that requires another to fail waits until that one
// has failed.
class GestureRecognizer : public QObject {
    Q_OBJECT

public:
    using ShouldBegin = std::function<bool(GestureRecognizer&)>;
    using ShouldRecognizeSimultaneously = std::function<bool(GestureRecognizer&, GestureRecognizer&)>;

    explicit GestureRecognizer(QObject* parent = nullptr);
    ~GestureRecognizer() override;

    // Attaches to a view (detaching from any earlier one); the view then takes touch events.
    void attach(QWidget* view);
    void detach();
    QWidget* view() const { return view_.data(); }

    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    // Disabling ends a gesture under way (cancelled) or one that might still be recognized (failed).
    void setEnabled(bool enabled);

    // On recognition, the view's own touches of the sequence are cancelled (default true).
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // The view receives the touches only once this recognizer has failed (default false).
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }

    // This recognizer recognizes only after `other` has failed, and fails when `other` recognizes.
    void requireToFail(GestureRecognizer* other);

    // The delegate's veto and its permission to recognize together with another recognizer.
    void setShouldBegin(ShouldBegin shouldBegin) { shouldBegin_ = std::move(shouldBegin); }
    void setShouldRecognizeSimultaneously(ShouldRecognizeSimultaneously answer)
    {
        shouldRecognizeSimultaneously_ = std::move(answer);
    }

    // The centroid of the touches now down (or of the last ones), in the given view.
    virtual QPointF location(const QWidget* view) const;
    int numberOfTouches() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }

    // The recognizer's actions: each state it reports (began, changed, ended, cancelled).
    reactive::Observable<GestureState> actions() const;

signals:
    void action(GestureState state);

protected:
    virtual void touchesBegan(const std::vector<Touch>& /*touches*/) { }
    virtual void touchesMoved(const std::vector<Touch>& /*touches*/) { }
    virtual void touchesEnded(const std::vector<Touch>& /*touches*/) { }
    virtual void touchesCancelled(const std::vector<Touch>& /*touches*/);
    // Back to possible after a gesture: clear what the gesture gathered.
    virtual void reset() { }
    // Which touches this recognizer takes (all but the middle mouse button, by default).
    virtual bool acceptsTouch(const Touch& touch) const { return touch.type != TouchType::middleButton; }
    // Pinches without touches; recognizers that handle them answer true.
    virtual bool handlesZoom() const { return false; }
    virtual void zoom(ZoomPhase /*phase*/, double /*factor*/, const QPointF& /*globalPosition*/) { }
    // True while the recognizer waits for more touches with none down (between the taps of a double tap).
    virtual bool isAwaitingMoreTouches() const { return false; }

    // Moves to a new state; recognition may wait for required failures, or fail by veto or exclusion.
    void setState(GestureState state);

private:
    friend class GestureRouter;

    bool mayRecognizeWith(GestureRecognizer& other);
    void resetToPossible();
    void deliverBegan(const std::vector<Touch>& touches);
    void deliverMoved(const std::vector<Touch>& touches);
    void deliverEnded(const std::vector<Touch>& touches);
    void deliverCancelled(const std::vector<Touch>& touches);

    QPointer<QWidget> view_;
    GestureState state_ = GestureState::possible;
    std::optional<GestureState> pending_;
    std::vector<Touch> touches_;
    QPointF lastLocation_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    std::vector<QPointer<GestureRecognizer>> requiredToFail_;
    ShouldBegin shouldBegin_;
    ShouldRecognizeSimultaneously shouldRecognizeSimultaneously_;
};

// The recognizers attached to a view, nearest first.
std::vector<GestureRecognizer*> gestureRecognizers(const QWidget* view);

} // namespace platform::ui
