#include <ComposerView/TouchGestureRecognizer.hpp>

#include <platform/async/MainQueue.hpp>

#include <QPointer>

#include <algorithm>

namespace composer_view {

using platform::ui::GestureState;
using platform::ui::Touch;

namespace {

void removeTouch(std::vector<Touch>& touches, int id)
{
    touches.erase(std::remove_if(touches.begin(), touches.end(), [id](const Touch& touch) { return touch.id == id; }),
        touches.end());
}

} // namespace

TouchGestureRecognizer::TouchGestureRecognizer(QObject* parent, Scheduler scheduler)
    : GestureRecognizer(parent)
    , scheduler_(std::move(scheduler))
{
    if (!scheduler_) {
        scheduler_ = [](std::chrono::milliseconds delay, std::function<void()> work) {
            platform::async::MainQueue::asyncAfter(delay, std::move(work));
        };
    }
}

std::vector<TouchEvent> TouchGestureRecognizer::takeTouchEvents()
{
    std::lock_guard lock(mutex_);
    return std::exchange(touchEvents_, {});
}

void TouchGestureRecognizer::recordExtraTap(double timestamp)
{
    std::lock_guard lock(mutex_);
    if (activeTouches_.empty()) {
        return;
    }
    lastTimestamp_ = timestamp;
    record(TouchEventType::ended, true, TouchEventGesture::tap);
    setState(GestureState::changed);
}

void TouchGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    std::lock_guard lock(mutex_);
    remember(touches);
    if (touches.empty()) {
        return;
    }
    if (state() != GestureState::possible && touches.size() < 2) {
        const Touch& touch = touches.front();
        pendingTouches_.push_back(touch);
        const QPointer<TouchGestureRecognizer> self(this);
        scheduler_(pendingDelay, [self, id = touch.id] {
            if (self) {
                self->promote(id);
            }
        });
        return;
    }
    for (const Touch& touch : touches) {
        activeTouches_.push_back(touch);
    }
    const bool wasPossible = state() == GestureState::possible;
    record(TouchEventType::began, true, std::nullopt);
    setState(wasPossible ? GestureState::began : GestureState::changed);
}

void TouchGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    std::lock_guard lock(mutex_);
    remember(touches);
    record(TouchEventType::moved, false, std::nullopt);
    setState(GestureState::changed);
}

void TouchGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    ended(touches, TouchEventType::ended);
}

void TouchGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    ended(touches, TouchEventType::cancelled);
}

void TouchGestureRecognizer::ended(const std::vector<Touch>& touches, TouchEventType type)
{
    std::lock_guard lock(mutex_);
    remember(touches);
    const std::size_t pendingBefore = pendingTouches_.size();
    for (const Touch& touch : touches) {
        removeTouch(pendingTouches_, touch.id);
        removeTouch(activeTouches_, touch.id);
    }
    const bool tapped = pendingTouches_.size() < pendingBefore;
    record(type, true, tapped ? std::optional(TouchEventGesture::tap) : std::nullopt);
    if (!activeTouches_.empty()) {
        setState(GestureState::changed);
    } else {
        setState(type == TouchEventType::cancelled ? GestureState::cancelled : GestureState::ended);
    }
}

void TouchGestureRecognizer::promote(int touchId)
{
    std::lock_guard lock(mutex_);
    if (!isPending(touchId)) {
        return;
    }
    const auto it = std::find_if(
        pendingTouches_.begin(), pendingTouches_.end(), [touchId](const Touch& touch) { return touch.id == touchId; });
    activeTouches_.push_back(*it);
    pendingTouches_.erase(it);
    record(TouchEventType::began, true, std::nullopt);
    setState(GestureState::changed);
}

void TouchGestureRecognizer::reset()
{
    std::lock_guard lock(mutex_);
    activeTouches_.clear();
    pendingTouches_.clear();
    touchEvents_.clear();
}

void TouchGestureRecognizer::record(TouchEventType type, bool touchSetChanged, std::optional<TouchEventGesture> gesture)
{
    TouchEvent event;
    event.type = type;
    event.timestamp = lastTimestamp_;
    event.touchSetChanged = touchSetChanged;
    event.gesture = gesture;
    event.locations.reserve(activeTouches_.size());
    for (const Touch& touch : activeTouches_) {
        event.locations.push_back(touch.location(view()));
    }
    touchEvents_.push_back(std::move(event));
}

// Keeps the latest position of every finger this callback reports, active or waiting.
void TouchGestureRecognizer::remember(const std::vector<Touch>& touches)
{
    for (const Touch& touch : touches) {
        lastTimestamp_ = std::max(lastTimestamp_, touch.timestamp);
        for (auto* list : { &activeTouches_, &pendingTouches_ }) {
            for (Touch& held : *list) {
                if (held.id == touch.id) {
                    held = touch;
                }
            }
        }
    }
}

bool TouchGestureRecognizer::isPending(int touchId) const
{
    return std::any_of(
        pendingTouches_.begin(), pendingTouches_.end(), [touchId](const Touch& touch) { return touch.id == touchId; });
}

} // namespace composer_view
