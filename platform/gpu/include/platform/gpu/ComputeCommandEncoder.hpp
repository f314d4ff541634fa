#pragma once

#include "platform/gpu/Device.hpp"

#include <array>
#include <cstddef>
#include <memory>

namespace platform::gpu {

class Buffer;
class ComputePipelineState;
class Texture;

struct GridSize {
    int width = 1;
    int height = 1;
    int depth = 1;
};

// Dispatches kernels. Texture i is image unit i (read and write), buffer i the uniform block at binding i.
// endEncoding makes the kernels' writes visible to every later pass.
class ComputeCommandEncoder {
public:
    explicit ComputeCommandEncoder(std::shared_ptr<Device> device);
    ~ComputeCommandEncoder();
    ComputeCommandEncoder(const ComputeCommandEncoder&) = delete;
    ComputeCommandEncoder& operator=(const ComputeCommandEncoder&) = delete;

    void setComputePipelineState(const ComputePipelineState& pipeline);
    void setTexture(const Texture& texture, int index);
    void setBuffer(const Buffer& buffer, std::size_t offset, int index);
    // `threadsPerThreadgroup` is the grid cell each group covers; the kernel decides how its own invocations
    // cover that cell.
    void dispatchThreadgroups(GridSize threadgroups, GridSize threadsPerThreadgroup);
    void endEncoding();

private:
    std::shared_ptr<Device> device_;
    std::unique_ptr<Device::ContextScope> scope_;
    std::array<int, 3> kernelGroupSize_ { 1, 1, 1 };
    bool hasPipeline_ = false;
    bool ended_ = false;
};

} // namespace platform::gpu
