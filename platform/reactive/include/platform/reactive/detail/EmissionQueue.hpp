#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::reactive::detail {

// Runs posted work one item at a time, in posting order, without holding a lock while it runs. Work posted
// while an item runs (from inside it, or from another thread) is queued and run by the thread that is
// already draining, right after the current item: events are never delivered out of order or concurrently,
// and a re-entrant post cannot deadlock.
class EmissionQueue {
public:
    void post(std::function<void()> work)
    {
        std::unique_lock lock(mutex_);
        pending_.push_back(std::move(work));
        if (draining_) {
            return;
        }
        draining_ = true;
        drainingThread_ = std::this_thread::get_id();
        try {
            while (!pending_.empty()) {
                auto next = std::move(pending_.front());
                pending_.pop_front();
                lock.unlock();
                next();
                next = nullptr;
                lock.lock();
            }
        } catch (...) {
            if (!lock.owns_lock()) {
                lock.lock();
            }
            draining_ = false;
            throw;
        }
        draining_ = false;
    }

    bool isDrainingOnThisThread() const
    {
        std::lock_guard lock(mutex_);
        return draining_ && drainingThread_ == std::this_thread::get_id();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    bool draining_ = false;
    std::thread::id drainingThread_;
};

} // namespace platform::reactive::detail
