#pragma once

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace record {

// Items of a clip during a write (decoded frames), read on a thread of their own ahead of the requests, so reading
// overlaps with building and drawing the frames before. Requests come in increasing time at a steady step (one
// movie frame in element ticks); the next `depth` times on that step are read ahead. A request off that rhythm
// (a loop point, a trimmed start) is read on the caller's thread once the read in progress has ended, and the
// reads ahead start again from it.
template <typename Item> class ReadAhead {
public:
    using Source = std::function<std::shared_ptr<const Item>(double)>;

    // `source` reads the item for a time, in increasing times; it is called on the reading thread and, off the
    // rhythm, on the caller's, never on both at once.
    ReadAhead(Source source, int depth);
    // Waits for the read in progress, then ends the thread.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    [[nodiscard]] std::shared_ptr<const Item> item(double forTime);

private:
    using Read = std::pair<double, std::shared_ptr<const Item>>;

    void run();
    // With the lock held: the times after `time` on the step that are neither read nor being read.
    void planAfter(double time);
    [[nodiscard]] std::optional<Read> takeReady(double time);

    Source source_;
    const int depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<double> planned_; // increasing
    std::deque<Read> ready_; // increasing
    std::optional<double> reading_; // the time the thread is reading now
    std::optional<Read> lastServed_;
    std::optional<double> lastRequest_;
    double step_ = 0;
    // Raised when the reads ahead are dropped, so that a read ending afterwards is not kept.
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Element times are tick counts plus an offset: equal up to rounding.
inline bool readAheadSameTime(double a, double b) { return std::abs(a - b) < 1e-6; }

template <typename Item>
ReadAhead<Item>::ReadAhead(Source source, int depth)
    : source_(std::move(source))
    , depth_(std::max(1, depth))
    , thread_([this] { run(); })
{
}

template <typename Item> ReadAhead<Item>::~ReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        planned_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

template <typename Item> void ReadAhead<Item>::run()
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
            read.emplace(time, source_(time));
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

template <typename Item> void ReadAhead<Item>::planAfter(double time)
{
    planned_.clear();
    if (step_ <= 0) {
        return;
    }
    for (int index = 1; index <= depth_; ++index) {
        const double ahead = time + index * step_;
        const bool known = (reading_ && readAheadSameTime(*reading_, ahead))
            || std::any_of(ready_.begin(), ready_.end(), [ahead](const Read& read) { return readAheadSameTime(read.first, ahead); });
        if (!known) {
            planned_.push_back(ahead);
        }
    }
}

template <typename Item>
auto ReadAhead<Item>::takeReady(double time) -> std::optional<Read>
{
    while (!ready_.empty() && ready_.front().first < time && !readAheadSameTime(ready_.front().first, time)) {
        ready_.pop_front(); // skipped over
    }
    if (ready_.empty() || !readAheadSameTime(ready_.front().first, time)) {
        return std::nullopt;
    }
    auto read = std::move(ready_.front());
    ready_.pop_front();
    return read;
}

template <typename Item> std::shared_ptr<const Item> ReadAhead<Item>::item(double forTime)
{
    std::unique_lock lock(mutex_);
    if (lastRequest_ && forTime > *lastRequest_ && !readAheadSameTime(forTime, *lastRequest_)) {
        step_ = forTime - *lastRequest_;
    }
    lastRequest_ = forTime;
    if (lastServed_ && readAheadSameTime(lastServed_->first, forTime)) {
        return lastServed_->second;
    }
    changed_.wait(lock, [this, forTime] { return !reading_ || !readAheadSameTime(*reading_, forTime); });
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
    std::shared_ptr<const Item> buffer;
    try {
        buffer = source_(forTime);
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
