#pragma once

#include <QOpenGLContext>

#include <functional>
#include <memory>
#include <vector>

namespace platform::gpu {

class ComputeCommandEncoder;
class Device;
class RenderCommandEncoder;
struct RenderPassDescriptor;

enum class CommandBufferStatus { notEnqueued, committed, completed };

// GL runs commands as they are issued; a command buffer groups them and, on commit, puts a fence behind them.
// The fence is polled on the GUI thread's event loop; when it signals, the completion work (read-backs into CPU
// memory) runs, then the completed handlers, once, on the GUI thread.
class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    explicit CommandBuffer(std::shared_ptr<Device> device);
    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // Null when the pass cannot be set up (no texture, sizes that differ, an incomplete framebuffer).
    std::unique_ptr<RenderCommandEncoder> makeRenderCommandEncoder(const RenderPassDescriptor& descriptor);
    std::unique_ptr<ComputeCommandEncoder> makeComputeCommandEncoder();

    void addCompletedHandler(std::function<void(CommandBuffer&)> handler);
    void addCompletionWork(std::function<void()> work);
    void commit();
    // Blocks until the GPU has finished; completion work and handlers have run when it returns.
    void waitUntilCompleted();

    [[nodiscard]] CommandBufferStatus status() const { return status_; }
    [[nodiscard]] const std::shared_ptr<Device>& device() const { return device_; }

    // For the device's poller: whether the fence has signalled (without waiting), and completing once.
    [[nodiscard]] bool hasSignalled() const;
    void complete();

private:
    std::shared_ptr<Device> device_;
    CommandBufferStatus status_ = CommandBufferStatus::notEnqueued;
    GLsync fence_ = nullptr;
    std::vector<std::function<void()>> completionWork_;
    std::vector<std::function<void(CommandBuffer&)>> handlers_;
};

} // namespace platform::gpu
