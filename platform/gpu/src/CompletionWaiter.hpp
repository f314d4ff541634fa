#pragma once

#include "GlAccess.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QOffscreenSurface;

namespace platform::gpu {

class FunctionThread;

// Waits for the fences of command buffers committed on the GUI thread, in commit order, on a thread of its own
// with a context of the family (fences are shared across the family), and completes each buffer on the GUI
// thread's event loop as soon as its fence signals: nothing polls.
class Device::CompletionWaiter {
public:
    // On the GUI thread.
    explicit CompletionWaiter(QOpenGLContext* shareContext);
    // Stops the thread; command buffers still waiting are dropped uncompleted.
    ~CompletionWaiter();
    CompletionWaiter(const CompletionWaiter&) = delete;
    CompletionWaiter& operator=(const CompletionWaiter&) = delete;

    void track(std::shared_ptr<CommandBuffer> commandBuffer);
    // Tracked buffers whose completion has not run yet on the GUI thread.
    [[nodiscard]] bool hasPending() const { return *pending_ > 0; }

private:
    void run();
    [[nodiscard]] bool waitForFence(GlFunctions& gl, GLsync fence) const;

    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<FunctionThread> thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<CommandBuffer>> queue_;
    std::atomic<bool> stopping_ = false;
    // Shared with the completions posted to the GUI thread, which may outlive the waiter.
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace platform::gpu
