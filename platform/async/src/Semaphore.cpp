#include <platform/async/Semaphore.hpp>

#include <stdexcept>

namespace platform::async {

Semaphore::Semaphore(std::ptrdiff_t initialCount)
    : count_(initialCount)
{
    if (initialCount < 0) {
        throw std::invalid_argument("A semaphore cannot start with a negative count");
    }
}

void Semaphore::signal()
{
    // Notified under the lock: a waiter that wakes may destroy the semaphore as soon as the lock is free.
    const std::lock_guard lock(mutex_);
    ++count_;
    available_.notify_one();
}

void Semaphore::wait()
{
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

bool Semaphore::tryWait()
{
    const std::lock_guard lock(mutex_);
    if (count_ == 0) {
        return false;
    }
    --count_;
    return true;
}

bool Semaphore::waitFor(std::chrono::milliseconds timeout)
{
    return waitUntil(std::chrono::steady_clock::now() + timeout);
}

bool Semaphore::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    if (!available_.wait_until(lock, deadline, [this] { return count_ > 0; })) {
        return false;
    }
    --count_;
    return true;
}

} // namespace platform::async
