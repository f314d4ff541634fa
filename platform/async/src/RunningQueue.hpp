#pragma once

#include <platform/async/detail/SpecificStorage.hpp>

#include <utility>

namespace platform::async::detail {

// Which queue's work the calling thread runs, if any.
struct RunningQueue {
    const void* core = nullptr;
    SpecificStorage* specifics = nullptr;

    static RunningQueue& current();
};

// Marks the thread as running the queue's work for the scope's lifetime, then restores the previous one.
class RunningQueueScope {
public:
    explicit RunningQueueScope(RunningQueue queue)
        : previous_(std::exchange(RunningQueue::current(), queue))
    {
    }
    ~RunningQueueScope() { RunningQueue::current() = previous_; }
    RunningQueueScope(const RunningQueueScope&) = delete;
    RunningQueueScope& operator=(const RunningQueueScope&) = delete;

private:
    RunningQueue previous_;
};

} // namespace platform::async::detail
