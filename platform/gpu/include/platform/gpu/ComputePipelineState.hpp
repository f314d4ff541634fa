#pragma once

#include "platform/gpu/ShaderLibrary.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {

class Device;

// A compute kernel. Textures bound at index i are image units i; buffer i is the uniform block with binding i.
class ComputePipelineState {
public:
    static std::shared_ptr<ComputePipelineState> create(std::shared_ptr<Device> device, const ShaderFunction& function);
    ~ComputePipelineState();
    ComputePipelineState(const ComputePipelineState&) = delete;
    ComputePipelineState& operator=(const ComputePipelineState&) = delete;

    [[nodiscard]] const std::string& functionName() const { return functionName_; }
    // The kernel's own threadgroup size (local_size_x, _y, _z).
    [[nodiscard]] std::array<int, 3> threadsPerThreadgroup() const { return localSize_; }

private:
    friend struct GlAccess;
    ComputePipelineState(
        std::shared_ptr<Device> device, std::string functionName, std::uint32_t program, std::array<int, 3> localSize);

    std::shared_ptr<Device> device_;
    std::string functionName_;
    std::uint32_t program_;
    std::array<int, 3> localSize_;
};

} // namespace platform::gpu
