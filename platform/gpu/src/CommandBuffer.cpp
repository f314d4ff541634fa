#include "platform/gpu/CommandBuffer.hpp"

#include "GlAccess.hpp"
#include "platform/gpu/ComputeCommandEncoder.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/RenderCommandEncoder.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {

CommandBuffer::CommandBuffer(std::shared_ptr<Device> device)
    : device_(std::move(device))
{
}

CommandBuffer::~CommandBuffer()
{
    if (fence_ && fence_->sync != nullptr) {
        GlAccess::release(*device_, [sync = fence_->sync](GlFunctions& gl) { gl.glDeleteSync(sync); });
    }
}

std::unique_ptr<RenderCommandEncoder> CommandBuffer::makeRenderCommandEncoder(const RenderPassDescriptor& descriptor)
{
    return RenderCommandEncoder::create(device_, descriptor);
}

std::unique_ptr<ComputeCommandEncoder> CommandBuffer::makeComputeCommandEncoder()
{
    return std::make_unique<ComputeCommandEncoder>(device_);
}

void CommandBuffer::addCompletedHandler(std::function<void(CommandBuffer&)> handler)
{
    handlers_.push_back(std::move(handler));
}

void CommandBuffer::addCompletionWork(std::function<void()> work)
{
    completionWork_.push_back(std::move(work));
}

void CommandBuffer::commit()
{
    if (status_ != CommandBufferStatus::notEnqueued) {
        throw GpuException(GpuError::invalidArgument, "a command buffer is committed once");
    }
    {
        const Device::ContextScope scope(*device_);
        fence_ = std::make_shared<Fence>();
        fence_->sync = scope.gl().glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Another context waits for the fence, so it must reach the GPU now.
        scope.gl().glFlush();
    }
    status_ = CommandBufferStatus::committed;
    if (isGuiThread()) {
        GlAccess::trackCompletion(*device_, shared_from_this());
    }
}

void CommandBuffer::waitUntilCompleted()
{
    if (status_ == CommandBufferStatus::notEnqueued) {
        throw GpuException(GpuError::invalidArgument, "waiting on a command buffer that was not committed");
    }
    if (status_ == CommandBufferStatus::completed) {
        return;
    }
    if (device_->isAlive()) {
        const Device::ContextScope scope(*device_, Device::ContextScope::Access::concurrent);
        constexpr GLuint64 oneSecond = 1'000'000'000;
        while (true) {
            const GLenum result = scope.gl().glClientWaitSync(fence_->sync, GL_SYNC_FLUSH_COMMANDS_BIT, oneSecond);
            if (result != GL_TIMEOUT_EXPIRED) {
                break;
            }
        }
    }
    complete();
}

void CommandBuffer::complete()
{
    if (status_ != CommandBufferStatus::committed) {
        return;
    }
    status_ = CommandBufferStatus::completed;
    const auto keepAlive = shared_from_this();
    for (auto& work : std::exchange(completionWork_, {})) {
        work();
    }
    for (auto& handler : std::exchange(handlers_, {})) {
        handler(*this);
    }
}

} // namespace platform::gpu
