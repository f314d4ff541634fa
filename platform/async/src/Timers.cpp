#include <platform/async/detail/Timers.hpp>

#include "WorkerPool.hpp"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::async::detail {
namespace {

using Clock = std::chrono::steady_clock;

// One thread that waits for the earliest deadline. Equal deadlines fire in the order they were set.
class TimerThread {
public:
    static TimerThread& shared()
    {
        // Never destroyed: its thread may still wait while the process exits.
        static TimerThread* const timers = new TimerThread;
        return *timers;
    }

    void schedule(Clock::time_point deadline, std::function<void()> action)
    {
        {
            const std::lock_guard lock(mutex_);
            timers_.emplace(TimerKey { deadline, nextSequence_++ }, std::move(action));
            if (!started_) {
                started_ = true;
                std::thread([this] { run(); }).detach();
            }
        }
        changed_.notify_one();
    }

private:
    // Ordered by deadline, then by the order in which they were set.
    using TimerKey = std::pair<Clock::time_point, std::uint64_t>;

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (timers_.empty()) {
                changed_.wait(lock);
                continue;
            }
            const auto earliest = timers_.begin();
            const auto deadline = earliest->first.first;
            if (Clock::now() < deadline) {
                changed_.wait_until(lock, deadline);
                continue;
            }
            auto action = std::move(earliest->second);
            timers_.erase(earliest);
            lock.unlock();
            runReportingExceptions(action);
            action = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<TimerKey, std::function<void()>> timers_;
    std::uint64_t nextSequence_ = 0;
    bool started_ = false;
};

} // namespace

void runAfter(std::chrono::milliseconds delay, std::function<void()> action)
{
    TimerThread::shared().schedule(Clock::now() + delay, std::move(action));
}

} // namespace platform::async::detail
