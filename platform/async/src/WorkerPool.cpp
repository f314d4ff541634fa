#include "WorkerPool.hpp"

#include <QtGlobal>

#include <exception>
#include <thread>

namespace platform::async::detail {

WorkerPool& WorkerPool::shared()
{
    // Never destroyed: worker threads may still be running while the process exits.
    static WorkerPool* const pool = new WorkerPool;
    return *pool;
}

void WorkerPool::submit(std::function<void()> job)
{
    bool startThread = false;
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() > idleCount_ && threadCount_ < maximumThreads) {
            ++threadCount_;
            startThread = true;
        }
    }
    if (startThread) {
        std::thread([this] { work(); }).detach();
    } else {
        jobArrived_.notify_one();
    }
}

void WorkerPool::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleCount_;
        const bool jobArrived = jobArrived_.wait_for(lock, idleLifetime, [this] { return !jobs_.empty(); });
        --idleCount_;
        if (!jobArrived) {
            --threadCount_;
            return;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        runReportingExceptions(job);
        job = nullptr; // release what the job captured before waiting again
        lock.lock();
    }
}

void runReportingExceptions(const std::function<void()>& work) noexcept
{
    try {
        work();
    } catch (const std::exception& error) {
        qCritical("Queued work ended with an uncaught exception: %s", error.what());
    } catch (...) {
        qCritical("Queued work ended with an uncaught exception of unknown type");
    }
}

} // namespace platform::async::detail
