#include "FramesAhead.hpp"

#include <algorithm>

namespace sequential_video_reader {

namespace {
// As the reader's: a request this close to a frame's start shows that frame.
constexpr double timeEpsilon = 1e-6;
} // namespace

FramesAhead::FramesAhead(std::unique_ptr<platform::media::SequentialFrameReader> reader, int depth)
    : reader_(std::move(reader))
    , depth_(static_cast<std::size_t>(std::max(1, depth)))
    , thread_([this] { run(); })
{
}

FramesAhead::~FramesAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FramesAhead::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] {
            return stopping_
                || (positioned_ && !callerReads_ && !ended_ && !failure_ && ahead_.size() < depth_);
        });
        if (stopping_) {
            return;
        }
        const std::uint64_t generation = generation_;
        reading_ = true;
        lock.unlock();
        std::optional<platform::media::VideoFrame> read;
        std::exception_ptr error;
        try {
            read = reader_->next();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        reading_ = false;
        if (generation == generation_) {
            if (error) {
                failure_ = error;
            } else if (read) {
                ahead_.push_back(std::move(*read));
            } else {
                ended_ = true;
            }
        }
        changed_.notify_all();
    }
}

std::optional<platform::media::VideoFrame> FramesAhead::readHere(
    double seconds, std::unique_lock<std::mutex>& lock)
{
    ++generation_;
    ahead_.clear();
    ended_ = false;
    failure_ = nullptr;
    callerReads_ = true;
    changed_.wait(lock, [this] { return !reading_; });
    lock.unlock();
    std::optional<platform::media::VideoFrame> found;
    std::exception_ptr error;
    try {
        found = reader_->frame(seconds);
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    callerReads_ = false;
    if (error) {
        changed_.notify_all();
        std::rethrow_exception(error);
    }
    current_ = std::move(found);
    positioned_ = true;
    changed_.notify_all();
    return current_;
}

std::optional<platform::media::VideoFrame> FramesAhead::frame(double seconds)
{
    std::unique_lock lock(mutex_);
    const bool backwards
        = lastRequest_ && seconds < *lastRequest_ && (!current_ || seconds < current_->time - timeEpsilon);
    const bool farAhead
        = current_ && seconds - current_->time > platform::media::SequentialFrameReader::seekAheadThreshold;
    lastRequest_ = seconds;
    if (!positioned_ || backwards || farAhead) {
        return readHere(seconds, lock);
    }
    while (true) {
        while (!ahead_.empty() && ahead_.front().time <= seconds + timeEpsilon) {
            current_ = std::move(ahead_.front());
            ahead_.pop_front();
        }
        // The next frame is later, or there is none: the current one stands.
        if (!ahead_.empty() || ended_) {
            break;
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        changed_.notify_all();
        changed_.wait(lock, [this] { return !ahead_.empty() || ended_ || failure_; });
    }
    changed_.notify_all(); // room ahead again
    return current_;
}

} // namespace sequential_video_reader
