#pragma once

#include <platform/media/CaptureSource.hpp>

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace record {

// Camera frames on their way into a live recording, oldest first: the camera's thread pushes them, the main
// thread takes them as fast as the frames can be drawn and encoded. Beyond `capacity` frames the one whose
// neighbours lie closest together is let go, so a recording that cannot keep up loses frames spread evenly over
// the time it fell behind rather than whole stretches, and its picture still reaches the newest frame. The newest
// frame always stays, and so does the first until it is taken (it is the recording's time 0).
class LiveFrameBuffer {
public:
    // At least two frames.
    explicit LiveFrameBuffer(std::size_t capacity);

    // False, and nothing kept, once closed or for a frame not later than the last one pushed.
    bool push(platform::media::CapturedVideoFrame frame);
    // The oldest frame, which leaves the buffer.
    std::optional<platform::media::CapturedVideoFrame> take();
    // The newest frame, which stays.
    [[nodiscard]] std::optional<platform::media::CapturedVideoFrame> newest() const;
    // The host times of the first and of the last frame pushed.
    [[nodiscard]] std::optional<double> startTime() const;
    [[nodiscard]] std::optional<double> newestTime() const;
    // Pushes are refused from now on; what is in the buffer can still be taken.
    void close();

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] int pushedCount() const;
    // The longest time between two frames pushed: what the camera did not give, no recording can show.
    [[nodiscard]] double largestPushGap() const;

private:
    // With the lock held: lets go of the frame whose removal leaves the smallest gap.
    void thin();

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<platform::media::CapturedVideoFrame> frames_;
    std::optional<double> startTime_;
    std::optional<double> lastPushed_;
    std::optional<double> lastTaken_;
    double largestPushGap_ = 0;
    int pushed_ = 0;
    bool closed_ = false;
};

} // namespace record
