#pragma once

#include <MetalGlobals/DisplayLink.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <semaphore>

namespace metal_globals {

// Runs one short animation paced by display frames: each frame hands the progress from 0 to 1 (optionally eased
// in and out) to the main block and then the render block; after the frame that reaches 1 the completion runs,
// once. A started animator keeps itself alive until its last frame. A finished animator cannot be restarted.
// GUI thread only.
class Animator : public std::enable_shared_from_this<Animator> {
public:
    using ProgressBlock = std::function<void(double)>;

    // How long the last frame waits for a frame in progress before it puts itself behind it instead.
    static constexpr std::chrono::milliseconds lastFrameWait { 50 };

    // Frames from a 60 Hz (or the preferred rate) precise timer.
    static std::shared_ptr<Animator> create(double duration, bool easeInOut, int preferredFramesPerSecond);
    static std::shared_ptr<Animator> create(
        double duration, bool easeInOut, int preferredFramesPerSecond, std::unique_ptr<DisplayLink> displayLink);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    void start(ProgressBlock mainBlock, ProgressBlock renderBlock = {}, std::function<void()> completion = {});
    // One frame step; the display link calls it.
    void handleDisplayLink(const DisplayLink& displayLink);

    // The clamped, optionally eased progress at `targetTimestamp` (a NaN ratio counts as 0).
    static double progress(double targetTimestamp, double startTimestamp, double duration, bool easeInOut);

    [[nodiscard]] const QUuid& uuid() const { return uuid_; }
    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] bool easeInOut() const { return easeInOut_; }
    [[nodiscard]] double startTimestamp() const { return startTimestamp_; }
    // Animators started and not yet finished, process-wide.
    static std::size_t runningCount();

    bool operator==(const Animator& other) const { return uuid_ == other.uuid_; }
    void hash(platform::hashing::Hasher& hasher) const;

private:
    Animator(double duration, bool easeInOut, std::unique_ptr<DisplayLink> displayLink);
    void runLastFrame();

    QUuid uuid_;
    double duration_;
    bool easeInOut_;
    std::binary_semaphore semaphore_ { 1 };
    std::unique_ptr<DisplayLink> displayLink_;
    double startTimestamp_ = 0;
    ProgressBlock mainBlock_;
    ProgressBlock renderBlock_;
    std::function<void()> completion_;
    bool finished_ = false;
};

} // namespace metal_globals
