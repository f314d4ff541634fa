#pragma once

// A journey that hangs ends within a bounded time with the stacks of its threads in the log, instead of running
// until the test runner's own limit with nothing said about where it stood.
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace journeys {

// While it lives, a thread of its own looks at the GUI thread (the one that made it): when that thread's event loop
// has not turned for `limit`, the watchdog writes the stack of the GUI thread, then those of the other threads,
// to the standard error, and ends the process with a failure. One lives at a time.
class HangWatchdog {
public:
    static constexpr std::chrono::seconds defaultLimit { 90 };

    explicit HangWatchdog(std::chrono::milliseconds limit = defaultLimit);
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    void watch(const std::stop_token& stop);
    [[noreturn]] void reportHangAndExit(std::chrono::steady_clock::duration stalled) const;

    std::chrono::milliseconds limit_;
    pid_t guiThreadId_;
    // The steady clock's count at the event loop's last turn, as the heartbeat timer saw it.
    std::atomic<std::int64_t> lastTurn_;
    std::unique_ptr<QTimer> heartbeat_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

} // namespace journeys
