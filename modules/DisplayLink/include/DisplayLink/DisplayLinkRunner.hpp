#pragma once

#include <MetalGlobals/DisplayLink.hpp>

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>

#include <functional>
#include <memory>
#include <string>

namespace display_link {

enum class DisplayLinkRunnerError {
    invalidated, // the runner's display link is gone; it cannot run again
};

std::string describe(DisplayLinkRunnerError error);
using DisplayLinkRunnerException = platform::errors::CodedException<DisplayLinkRunnerError>;

// What to add to a time on the renderer's clock (the link's) to have it on the host clock. Both are monotonic, so
// it is measured once, from the closest of a few pairs of readings.
double rendererToHostOffset();

// Drives a per-frame block from a display link on the GUI thread (a Qt timer keeps firing while the user scrolls
// or drags, unlike a run loop in a tracking mode). Times are on the host clock that audio output starts on.
class DisplayLinkRunner {
public:
    // Returns whether to go on.
    using FrameBlock = std::function<bool(const DisplayLinkRunner&)>;

    // A paused link at the preferred rate (60 per second for 0 or less).
    explicit DisplayLinkRunner(int preferredFramesPerSecond = 60);
    // The same over a given link (tests drive a fake one).
    DisplayLinkRunner(int preferredFramesPerSecond, std::unique_ptr<metal_globals::DisplayLink> link);
    ~DisplayLinkRunner();
    DisplayLinkRunner(const DisplayLinkRunner&) = delete;
    DisplayLinkRunner& operator=(const DisplayLinkRunner&) = delete;

    // Stores the block, unpauses the link and returns a promise fulfilled when this run stops: by stop(), by the
    // block returning false (which also invalidates the link) or by a later start(), which ends this run. Rejects
    // with DisplayLinkRunnerError::invalidated once the link is gone.
    platform::async::Promise<void> start(FrameBlock block);
    // Pauses the link and fulfils the run's promise; the link stays valid.
    void stop();
    // Drops the link; a pending run's promise is fulfilled.
    void invalidate();

    // Running while the link exists and is not paused.
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] bool isInvalidated() const { return link_ == nullptr; }
    // The host time of the frame being drawn and of the next one.
    [[nodiscard]] double timestamp() const { return timestamp_; }
    [[nodiscard]] double targetTimestamp() const { return targetTimestamp_; }
    [[nodiscard]] int preferredFramesPerSecond() const { return framesPerSecond_; }

private:
    void frame(const metal_globals::DisplayLink& link);
    void finishRun();

    int framesPerSecond_;
    std::unique_ptr<metal_globals::DisplayLink> link_;
    FrameBlock block_;
    std::optional<platform::async::Resolver<void>> run_;
    double timestamp_ = 0;
    double targetTimestamp_ = 0;
};

} // namespace display_link
