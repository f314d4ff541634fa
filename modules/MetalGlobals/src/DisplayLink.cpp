#include "MetalGlobals/DisplayLink.hpp"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace metal_globals {
namespace {

double intervalFor(int framesPerSecond)
{
    return 1.0 / static_cast<double>(framesPerSecond > 0 ? framesPerSecond : 60);
}

} // namespace

double currentMediaTime()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

TimerDisplayLink::TimerDisplayLink()
    : timer_(std::make_unique<QTimer>())
{
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(static_cast<int>(std::lround(frameInterval_ * 1000)));
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { fire(); });
}

TimerDisplayLink::~TimerDisplayLink() = default;

void TimerDisplayLink::setCallback(Callback callback)
{
    callback_ = std::move(callback);
}

void TimerDisplayLink::setPreferredFramesPerSecond(int framesPerSecond)
{
    frameInterval_ = intervalFor(framesPerSecond);
    timer_->setInterval(std::max(1, static_cast<int>(std::lround(frameInterval_ * 1000))));
}

void TimerDisplayLink::setPaused(bool paused)
{
    paused_ = paused;
    if (paused || invalidated_) {
        timer_->stop();
    } else {
        timer_->start();
    }
}

bool TimerDisplayLink::isPaused() const
{
    return paused_;
}

void TimerDisplayLink::invalidate()
{
    invalidated_ = true;
    paused_ = true;
    timer_->stop();
}

void TimerDisplayLink::fire()
{
    if (paused_ || invalidated_ || !callback_) {
        return;
    }
    targetTimestamp_ = currentMediaTime() + frameInterval_;
    const Callback callback = callback_; // the callback may invalidate this link
    callback(*this);
}

WindowDisplayLink::WindowDisplayLink(QWindow* window)
    : window_(window)
{
    if (window_) {
        window_->installEventFilter(this);
    }
}

void WindowDisplayLink::setCallback(Callback callback)
{
    callback_ = std::move(callback);
}

void WindowDisplayLink::setPreferredFramesPerSecond(int framesPerSecond)
{
    frameInterval_ = intervalFor(framesPerSecond);
}

void WindowDisplayLink::setPaused(bool paused)
{
    paused_ = paused || invalidated_;
    if (!paused_ && window_) {
        window_->requestUpdate();
    }
}

void WindowDisplayLink::invalidate()
{
    invalidated_ = true;
    paused_ = true;
    if (window_) {
        window_->removeEventFilter(this);
    }
}

bool WindowDisplayLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::UpdateRequest && !paused_ && callback_) {
        targetTimestamp_ = currentMediaTime() + frameInterval_;
        // The callback may drop the last owner of this link; nothing of it may be read once it is gone.
        const QPointer<WindowDisplayLink> alive(this);
        const Callback callback = callback_;
        callback(*this);
        if (alive && !paused_ && window_) {
            window_->requestUpdate();
        }
    }
    return false; // the window handles its update request as well
}

} // namespace metal_globals
