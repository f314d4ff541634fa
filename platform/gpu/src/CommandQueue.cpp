#include "platform/gpu/CommandQueue.hpp"

#include "platform/gpu/CommandBuffer.hpp"

namespace platform::gpu {

CommandQueue::CommandQueue(std::shared_ptr<Device> device)
    : device_(std::move(device))
{
}

std::shared_ptr<CommandBuffer> CommandQueue::makeCommandBuffer() const
{
    return std::make_shared<CommandBuffer>(device_);
}

} // namespace platform::gpu
