#include "MetalGlobals/Animator.hpp"

#include <platform/async/MainQueue.hpp>

#include <cmath>
#include <set>

namespace metal_globals {
namespace {

std::set<std::shared_ptr<Animator>>& runningAnimators()
{
    static std::set<std::shared_ptr<Animator>> running;
    return running;
}

} // namespace

std::shared_ptr<Animator> Animator::create(double duration, bool easeInOut, int preferredFramesPerSecond)
{
    return create(duration, easeInOut, preferredFramesPerSecond, std::make_unique<TimerDisplayLink>());
}

std::shared_ptr<Animator> Animator::create(
    double duration, bool easeInOut, int preferredFramesPerSecond, std::unique_ptr<DisplayLink> displayLink)
{
    std::shared_ptr<Animator> animator(new Animator(duration, easeInOut, std::move(displayLink)));
    std::weak_ptr<Animator> weak = animator;
    animator->displayLink_->setCallback([weak](const DisplayLink& link) {
        if (const auto strong = weak.lock()) {
            strong->handleDisplayLink(link);
        }
    });
    animator->displayLink_->setPreferredFramesPerSecond(preferredFramesPerSecond);
    animator->displayLink_->setPaused(true);
    return animator;
}

Animator::Animator(double duration, bool easeInOut, std::unique_ptr<DisplayLink> displayLink)
    : uuid_(QUuid::createUuid())
    , duration_(duration)
    , easeInOut_(easeInOut)
    , displayLink_(std::move(displayLink))
{
}

Animator::~Animator()
{
    // No frame's blocks may still be running; a frame that never lets go is not waited for forever.
    if (semaphore_.try_acquire_for(lastFrameWait)) {
        semaphore_.release();
    }
}

void Animator::start(ProgressBlock mainBlock, ProgressBlock renderBlock, std::function<void()> completion)
{
    mainBlock_ = std::move(mainBlock);
    renderBlock_ = std::move(renderBlock);
    completion_ = std::move(completion);
    runningAnimators().insert(shared_from_this());
    startTimestamp_ = currentMediaTime();
    displayLink_->setPaused(false);
}

double Animator::progress(double targetTimestamp, double startTimestamp, double duration, bool easeInOut)
{
    double t = (targetTimestamp - startTimestamp) / duration;
    if (std::isnan(t) || t <= 0) {
        t = 0;
    } else if (t > 1) {
        t = 1;
    }
    if (easeInOut) {
        t = t <= 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

void Animator::handleDisplayLink(const DisplayLink& displayLink)
{
    if (displayLink.isPaused() || finished_) {
        return;
    }
    const double t = progress(displayLink.targetTimestamp(), startTimestamp_, duration_, easeInOut_);
    if (t >= 1) {
        displayLink_->setPaused(true);
        displayLink_->invalidate();
        runLastFrame();
        return;
    }
    if (!semaphore_.try_acquire()) {
        return; // a frame is still running (a block ran the event loop): skip this one
    }
    mainBlock_(t);
    if (renderBlock_) {
        renderBlock_(t);
    }
    semaphore_.release();
}

void Animator::runLastFrame()
{
    if (finished_) {
        return;
    }
    // The frame in progress can only be an outer frame on this thread, inside whose block the event loop ran;
    // waiting for it would never end, so the last frame goes behind it on the main queue.
    if (!semaphore_.try_acquire_for(lastFrameWait)) {
        platform::async::MainQueue::async([self = shared_from_this()] { self->runLastFrame(); });
        return;
    }
    finished_ = true;
    mainBlock_(1.0);
    if (renderBlock_) {
        renderBlock_(1.0);
    }
    if (completion_) {
        completion_();
    }
    semaphore_.release();
    runningAnimators().erase(shared_from_this());
}

std::size_t Animator::runningCount()
{
    return runningAnimators().size();
}

void Animator::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(uuid_.toString().toStdString());
}

} // namespace metal_globals
