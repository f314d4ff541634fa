#include "DisplayLink/DisplayLinkRunner.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/media/HostClock.hpp>

namespace display_link {

// Measured between the closest pair of readings of a few tries, so a preemption during one try does not skew it.
double rendererToHostOffset()
{
    static const double offset = [] {
        double best = 0;
        double narrowest = 1e9;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const double hostBefore = platform::media::hostTimeNow();
            const double renderer = metal_globals::currentMediaTime();
            const double hostAfter = platform::media::hostTimeNow();
            if (hostAfter - hostBefore < narrowest) {
                narrowest = hostAfter - hostBefore;
                best = (hostBefore + hostAfter) / 2 - renderer;
            }
        }
        return best;
    }();
    return offset;
}

std::string describe(DisplayLinkRunnerError error)
{
    switch (error) {
    case DisplayLinkRunnerError::invalidated:
        return "invalidated: the display link is gone";
    }
    return "unknown display link error";
}

DisplayLinkRunner::DisplayLinkRunner(int preferredFramesPerSecond)
    : DisplayLinkRunner(preferredFramesPerSecond, std::make_unique<metal_globals::TimerDisplayLink>())
{
}

DisplayLinkRunner::DisplayLinkRunner(int preferredFramesPerSecond, std::unique_ptr<metal_globals::DisplayLink> link)
    : framesPerSecond_(preferredFramesPerSecond > 0 ? preferredFramesPerSecond : 60)
    , link_(std::move(link))
{
    link_->setPreferredFramesPerSecond(framesPerSecond_);
    link_->setPaused(true);
    link_->setCallback([this](const metal_globals::DisplayLink& source) { frame(source); });
}

DisplayLinkRunner::~DisplayLinkRunner() { invalidate(); }

platform::async::Promise<void> DisplayLinkRunner::start(FrameBlock block)
{
    if (!link_) {
        return platform::async::Promise<void>::rejected(
            DisplayLinkRunnerException(DisplayLinkRunnerError::invalidated));
    }
    finishRun(); // a run still pending ends here, so its promise never hangs
    auto [promise, resolver] = platform::async::Promise<void>::pending();
    run_ = resolver;
    block_ = std::move(block);
    link_->setPaused(false);
    return promise;
}

void DisplayLinkRunner::stop()
{
    if (link_) {
        link_->setPaused(true);
    }
    finishRun();
}

void DisplayLinkRunner::invalidate()
{
    if (link_) {
        link_->invalidate();
        // The link may be mid-callback (the block asked to stop): let it unwind before it goes.
        std::shared_ptr<metal_globals::DisplayLink> retired(std::move(link_));
        platform::async::MainQueue::async([retired] {});
    }
    block_ = nullptr;
    finishRun();
}

bool DisplayLinkRunner::isRunning() const { return link_ && !link_->isPaused(); }

void DisplayLinkRunner::frame(const metal_globals::DisplayLink& link)
{
    if (!block_) {
        return;
    }
    // The link's times are on the renderer's clock; carry them over to the host clock.
    const double offset = rendererToHostOffset();
    const double interval = 1.0 / framesPerSecond_;
    targetTimestamp_ = link.targetTimestamp() + offset;
    timestamp_ = targetTimestamp_ - interval;
    const FrameBlock block = block_; // the block may start, stop or invalidate this runner
    if (!block(*this)) {
        if (link_) {
            link_->setPaused(true);
        }
        finishRun();
        invalidate();
    }
}

void DisplayLinkRunner::finishRun()
{
    if (run_) {
        const auto resolver = *run_;
        run_.reset();
        resolver.fulfill();
    }
}

} // namespace display_link
