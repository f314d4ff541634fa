#pragma once

#include <memory>

namespace platform::gpu {

class CommandBuffer;
class Device;

class CommandQueue {
public:
    explicit CommandQueue(std::shared_ptr<Device> device);
    [[nodiscard]] std::shared_ptr<CommandBuffer> makeCommandBuffer() const;
    [[nodiscard]] const std::shared_ptr<Device>& device() const { return device_; }

private:
    std::shared_ptr<Device> device_;
};

} // namespace platform::gpu
