#include "platform/gpu/CommandBuffer.hpp"

#include "platform/gpu/ComputeCommandEncoder.hpp"
#include "platform/gpu/Device.hpp"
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
    if (fence_ != nullptr) {
        device_->release([fence = fence_](QOpenGLFunctions_4_3_Core& gl) { gl.glDeleteSync(fence); });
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
        throw GpuError(GpuErrorCode::invalidArgument, "a command buffer is committed once");
    }
    const Device::ContextScope scope(*device_);
    fence_ = scope.gl().glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    scope.gl().glFlush();
    status_ = CommandBufferStatus::committed;
    device_->trackCompletion(shared_from_this());
}

bool CommandBuffer::hasSignalled() const
{
    if (fence_ == nullptr || !device_->isAlive()) {
        return status_ == CommandBufferStatus::committed;
    }
    const Device::ContextScope scope(*device_);
    GLint value = GL_UNSIGNALED;
    scope.gl().glGetSynciv(fence_, GL_SYNC_STATUS, 1, nullptr, &value);
    return value == GL_SIGNALED;
}

void CommandBuffer::waitUntilCompleted()
{
    if (status_ == CommandBufferStatus::notEnqueued) {
        throw GpuError(GpuErrorCode::invalidArgument, "waiting on a command buffer that was not committed");
    }
    if (status_ == CommandBufferStatus::completed) {
        return;
    }
    if (device_->isAlive()) {
        const Device::ContextScope scope(*device_);
        constexpr GLuint64 oneSecond = 1'000'000'000;
        while (true) {
            const GLenum result = scope.gl().glClientWaitSync(fence_, GL_SYNC_FLUSH_COMMANDS_BIT, oneSecond);
            if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED || result == GL_WAIT_FAILED) {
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
