#include "LiveFrameBuffer.hpp"

#include <algorithm>
#include <stdexcept>

namespace record {

LiveFrameBuffer::LiveFrameBuffer(std::size_t capacity)
    : capacity_(capacity)
{
    if (capacity_ < 2) {
        throw std::invalid_argument("a live frame buffer holds at least two frames");
    }
}

bool LiveFrameBuffer::push(platform::media::CapturedVideoFrame frame)
{
    const std::lock_guard lock(mutex_);
    if (closed_ || (lastPushed_ && frame.hostTime <= *lastPushed_)) {
        return false;
    }
    if (!startTime_) {
        startTime_ = frame.hostTime;
    }
    if (lastPushed_) {
        largestPushGap_ = std::max(largestPushGap_, frame.hostTime - *lastPushed_);
    }
    lastPushed_ = frame.hostTime;
    ++pushed_;
    frames_.push_back(std::move(frame));
    if (frames_.size() > capacity_) {
        thin();
    }
    return true;
}

void LiveFrameBuffer::thin()
{
    // The gap left by removing frame i runs from the frame before it (the last one taken, for the oldest) to the
    // frame after it. The first frame of the recording has nothing before it and stays.
    const std::size_t first = lastTaken_ ? 0 : 1;
    std::optional<std::size_t> chosen;
    double smallest = 0;
    for (std::size_t index = first; index + 1 < frames_.size(); ++index) {
        const double before = index == 0 ? *lastTaken_ : frames_[index - 1].hostTime;
        const double gap = frames_[index + 1].hostTime - before;
        if (!chosen || gap < smallest) {
            chosen = index;
            smallest = gap;
        }
    }
    if (chosen) {
        frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(*chosen));
    }
}

std::optional<platform::media::CapturedVideoFrame> LiveFrameBuffer::take()
{
    const std::lock_guard lock(mutex_);
    if (frames_.empty()) {
        return std::nullopt;
    }
    auto frame = std::move(frames_.front());
    frames_.pop_front();
    lastTaken_ = frame.hostTime;
    return frame;
}

std::optional<platform::media::CapturedVideoFrame> LiveFrameBuffer::newest() const
{
    const std::lock_guard lock(mutex_);
    if (frames_.empty()) {
        return std::nullopt;
    }
    return frames_.back();
}

std::optional<double> LiveFrameBuffer::startTime() const
{
    const std::lock_guard lock(mutex_);
    return startTime_;
}

std::optional<double> LiveFrameBuffer::newestTime() const
{
    const std::lock_guard lock(mutex_);
    return lastPushed_;
}

void LiveFrameBuffer::close()
{
    const std::lock_guard lock(mutex_);
    closed_ = true;
}

std::size_t LiveFrameBuffer::size() const
{
    const std::lock_guard lock(mutex_);
    return frames_.size();
}

int LiveFrameBuffer::pushedCount() const
{
    const std::lock_guard lock(mutex_);
    return pushed_;
}

double LiveFrameBuffer::largestPushGap() const
{
    const std::lock_guard lock(mutex_);
    return largestPushGap_;
}

} // namespace record
