#pragma once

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
// When the fence signals, the completion work (read-backs into CPU memory) runs, then the completed handlers,
// once, on the thread that committed:
// - committed on the GUI thread, the device waits for the fence off that thread and completes the buffer on the
//   GUI thread's event loop (or waitUntilCompleted completes it at once);
// - committed on another thread with a context of the family (the render thread), nothing else tracks it: that
//   thread completes it with waitUntilCompleted.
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
    // Blocks on the fence (no polling) until the GPU has finished; completion work and handlers have run when it
    // returns. On the thread that committed.
    void waitUntilCompleted();

    [[nodiscard]] CommandBufferStatus status() const { return status_; }
    [[nodiscard]] const std::shared_ptr<Device>& device() const { return device_; }

private:
    friend struct GlAccess;
    struct Fence;
    void complete();

    std::shared_ptr<Device> device_;
    CommandBufferStatus status_ = CommandBufferStatus::notEnqueued;
    std::shared_ptr<Fence> fence_;
    std::vector<std::function<void()>> completionWork_;
    std::vector<std::function<void(CommandBuffer&)>> handlers_;
};

} // namespace platform::gpu
