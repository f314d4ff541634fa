#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::async::detail {

// The threads on which serial and concurrent queues run their work. A thread is added whenever a job
// arrives and no idle thread is waiting, so a job that blocks (sync, a semaphore) never starves the others;
// the queues' widths bound how many jobs run at once. Threads that stay idle for a while end.
class WorkerPool {
public:
    static WorkerPool& shared();

    void submit(std::function<void()> job);

private:
    WorkerPool() = default;
    void work();

    static constexpr std::size_t maximumThreads = 512;
    // Threads left over from a burst of work end after this long without a job.
    static constexpr std::chrono::seconds idleLifetime { 30 };

    std::mutex mutex_;
    std::condition_variable jobArrived_;
    std::deque<std::function<void()>> jobs_;
    std::size_t threadCount_ = 0;
    std::size_t idleCount_ = 0;
};

// Runs queued work, reporting an exception that escapes it instead of ending the thread or the process.
void runReportingExceptions(const std::function<void()>& work) noexcept;

} // namespace platform::async::detail
