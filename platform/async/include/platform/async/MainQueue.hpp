#pragma once

#include <chrono>
#include <functional>

namespace platform::async {

// The main queue: work that runs on the GUI thread's event loop, one item after the other, in the order
// it was queued. Safe to call from any thread. Work queued before the application object exists waits
// for the next drain() on the GUI thread.
class MainQueue {
public:
    MainQueue() = delete;

    static void async(std::function<void()> work);
    static void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work);

    // True on the thread of the application object.
    static bool isCurrent();

    // Runs queued main-queue work on the GUI thread until none is left, including work queued while draining.
    // Delayed work joins the queue only when its timer fires on the event loop. Does nothing off the GUI thread.
    static void drain();

    // For tests: processes events and main-queue work until the condition holds or the timeout passes.
    // Returns whether the condition held. Only on the GUI thread.
    static bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
};

} // namespace platform::async
