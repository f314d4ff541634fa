#include <ComposerView/TimelineGestureRecognizer.hpp>
#include <ComposerView/TimelineHitTest.hpp>
#include <ComposerView/TimelineScrollView.hpp>

#include <QPointer>

#include <algorithm>
#include <limits>

namespace composer_view {

using platform::ui::GestureState;
using platform::ui::Touch;

namespace {

// A point of the view in its content, when the view scrolls.
QPointF contentPoint(const QWidget* view, const QPointF& point)
{
    const auto* scrolling = dynamic_cast<const TimelineScrollView*>(view);
    return scrolling != nullptr ? point + scrolling->contentOffset() : point;
}

} // namespace

TimelineGestureRecognizer::TimelineGestureRecognizer(bool isSimpleUIStyle, QObject* parent)
    : GestureRecognizer(parent)
    , isSimpleUIStyle_(isSimpleUIStyle)
{
    setShouldRecognizeSimultaneously([](auto&, auto&) { return true; });
    setDelaysTouchesBegan(true);
    beginTimer_.setSingleShot(true);
    connect(&beginTimer_, &QTimer::timeout, this, [this] {
        if (state() == GestureState::possible) {
            setState(GestureState::began);
        }
    });
    pulseTimer_.setSingleShot(true);
    pulseTimer_.setInterval(pulseDelayMs);
    connect(&pulseTimer_, &QTimer::timeout, this, [this] {
        if (primaryTouch_ && primaryTouch_->id == pulseTouchId_) {
            setState(GestureState::changed);
        }
    });
}

QPointF TimelineGestureRecognizer::location(const QWidget* view) const
{
    if (!primaryTouch_) {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        return { infinity, infinity };
    }
    return primaryTouch_->location(view);
}

bool TimelineGestureRecognizer::pulse()
{
    if (state() != GestureState::changed || !primaryTouch_ || pulseTimer_.isActive()) {
        return false;
    }
    pulseTouchId_ = primaryTouch_->id;
    pulseTimer_.start();
    return true;
}

void TimelineGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    if (primaryTouch_) {
        return;
    }
    const auto viewModel = viewModel_.lock();
    const QWidget* timeline = view();
    if (touches.empty() || !viewModel || timeline == nullptr) {
        fail();
        return;
    }
    const Touch& touch = touches.front();
    const QPointF point = contentPoint(timeline, touch.location(timeline));
    const auto grab = timelineGrab(viewModel->document(), isSimpleUIStyle_, QSizeF(timeline->size()), point);
    if (!grab) {
        fail();
        return;
    }
    primaryTouch_ = touch;
    startLocation_ = point;
    selectedComposedElementId_ = grab->composedElementId;
    operation_ = grab->operation;
    nodeIndex_ = grab->nodeIndex;
    beginTimer_.start(operation_ == TimelineTrackOperation::trim ? trimDelayMs : moveDelayMs);
}

void TimelineGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    const auto moved = std::find_if(touches.begin(), touches.end(),
        [&](const Touch& touch) { return primaryTouch_ && touch.id == primaryTouch_->id; });
    if (moved == touches.end()) {
        return;
    }
    primaryTouch_ = *moved;
    if (state() == GestureState::possible) {
        const QPointF delta = contentPoint(view(), moved->location(view())) - startLocation_;
        if (QPointF::dotProduct(delta, delta) > allowableMovement * allowableMovement) {
            stopTracking();
            setState(GestureState::failed);
        }
        return;
    }
    // The framework reports no movement of a recognized gesture by itself.
    setState(GestureState::changed);
}

void TimelineGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    if (!isTracked(touches)) {
        return;
    }
    const bool isUnderWay = state() == GestureState::began || state() == GestureState::changed;
    stopTracking();
    setState(isUnderWay ? GestureState::ended : GestureState::failed);
}

void TimelineGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    if (!isTracked(touches)) {
        return;
    }
    stopTracking();
    setState(GestureState::cancelled);
}

void TimelineGestureRecognizer::reset()
{
    stopTracking();
}

bool TimelineGestureRecognizer::isTracked(const std::vector<Touch>& touches) const
{
    return primaryTouch_ && std::any_of(touches.begin(), touches.end(), [&](const Touch& touch) {
        return touch.id == primaryTouch_->id;
    });
}

void TimelineGestureRecognizer::stopTracking()
{
    beginTimer_.stop();
    pulseTimer_.stop();
    primaryTouch_.reset();
}

void TimelineGestureRecognizer::fail()
{
    if (!primaryTouch_) {
        setState(GestureState::failed);
    }
}

TimelineGestureRecognizerInfo timelineGestureRecognizerInfo(TimelineGestureRecognizer& recognizer)
{
    QPointer<TimelineGestureRecognizer> weak(&recognizer);
    return { recognizer.state(), recognizer.selectedComposedElementId(), recognizer.operation(), recognizer.nodeIndex(),
        contentPoint(recognizer.view(), recognizer.location(recognizer.view())),
        dynamic_cast<TimelineScrollView*>(recognizer.view()),
        [weak] { return weak && weak->pulse(); } };
}

} // namespace composer_view
