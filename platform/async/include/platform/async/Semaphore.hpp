#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace platform::async {

// A counting semaphore: wait() takes one unit, blocking while there is none; signal() gives one back.
class Semaphore {
public:
    // Throws std::invalid_argument for a negative count.
    explicit Semaphore(std::ptrdiff_t initialCount = 0);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void signal();
    void wait();
    // Takes a unit only when one is available at once.
    [[nodiscard]] bool tryWait();
    // Returns false when no unit became available in time.
    [[nodiscard]] bool waitFor(std::chrono::milliseconds timeout);
    [[nodiscard]] bool waitUntil(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable available_;
    std::ptrdiff_t count_;
};

} // namespace platform::async
