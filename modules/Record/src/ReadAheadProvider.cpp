#include "ReadAheadProvider.hpp"

#include <algorithm>
#include <cmath>

namespace record {

namespace {

// Element times are tick counts plus an offset: equal up to rounding.
bool sameTime(double a, double b) { return std::abs(a - b) < 1e-6; }

} // namespace

ReadAheadProvider::ReadAheadProvider(std::shared_ptr<sequential_video_reader::PixelBufferProvider> source, int depth)
    : source_(std::move(source))
    , depth_(std::max(1, depth))
    , thread_([this] { run(); })
{
}

ReadAheadProvider::~ReadAheadProvider()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        planned_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAheadProvider::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || (!planned_.empty() && !reading_); });
        if (stopping_) {
            return;
        }
        const double time = planned_.front();
        planned_.pop_front();
        const auto generation = generation_;
        reading_ = time;
        lock.unlock();
        std::optional<Read> read;
        try {
            read.emplace(time, source_->pixelBuffer(time));
        } catch (...) {
            // Not kept: the request reads it again on its own thread and meets the error there.
        }
        lock.lock();
        reading_.reset();
        if (read && generation == generation_) {
            ready_.push_back(std::move(*read));
        }
        changed_.notify_all();
    }
}

void ReadAheadProvider::planAfter(double time)
{
    planned_.clear();
    if (step_ <= 0) {
        return;
    }
    for (int index = 1; index <= depth_; ++index) {
        const double ahead = time + index * step_;
        const bool known = (reading_ && sameTime(*reading_, ahead))
            || std::any_of(ready_.begin(), ready_.end(), [ahead](const Read& read) { return sameTime(read.first, ahead); });
        if (!known) {
            planned_.push_back(ahead);
        }
    }
}

std::optional<ReadAheadProvider::Read> ReadAheadProvider::takeReady(double time)
{
    while (!ready_.empty() && ready_.front().first < time && !sameTime(ready_.front().first, time)) {
        ready_.pop_front(); // skipped over
    }
    if (ready_.empty() || !sameTime(ready_.front().first, time)) {
        return std::nullopt;
    }
    auto read = std::move(ready_.front());
    ready_.pop_front();
    return read;
}

std::shared_ptr<const platform::gpu::PixelBuffer> ReadAheadProvider::pixelBuffer(double forTime)
{
    std::unique_lock lock(mutex_);
    if (lastRequest_ && forTime > *lastRequest_ && !sameTime(forTime, *lastRequest_)) {
        step_ = forTime - *lastRequest_;
    }
    lastRequest_ = forTime;
    if (lastServed_ && sameTime(lastServed_->first, forTime)) {
        return lastServed_->second;
    }
    changed_.wait(lock, [this, forTime] { return !reading_ || !sameTime(*reading_, forTime); });
    if (auto read = takeReady(forTime)) {
        lastServed_ = std::move(read);
        planAfter(forTime);
        changed_.notify_all();
        return lastServed_->second;
    }

    // Off the rhythm: the reads ahead are of no use. The source reads in order, so wait for the thread's read.
    planned_.clear();
    ready_.clear();
    ++generation_;
    changed_.wait(lock, [this] { return !reading_; });
    reading_ = forTime;
    lock.unlock();
    std::shared_ptr<const platform::gpu::PixelBuffer> buffer;
    try {
        buffer = source_->pixelBuffer(forTime);
    } catch (...) {
        lock.lock();
        reading_.reset();
        changed_.notify_all();
        throw;
    }
    lock.lock();
    reading_.reset();
    lastServed_ = Read { forTime, buffer };
    planAfter(forTime);
    changed_.notify_all();
    return buffer;
}

} // namespace record
