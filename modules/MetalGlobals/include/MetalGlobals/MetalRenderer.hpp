#pragma once

#include <MetalGlobals/RecyclableBuffer.hpp>

#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace metal_globals {

// One unit of drawing. Executors call computeBlock (if any) with the command buffer, open the render pass, call
// renderBlock, end encoding and commit, and keep the renderer until the command buffer has completed, so that
// retainedData and the pooled buffers outlive the GPU's use of them.
class MetalRenderer {
public:
    using RenderBlock = std::function<void(platform::gpu::RenderCommandEncoder&)>;
    using ComputeBlock = std::function<void(platform::gpu::CommandBuffer&)>;

    MetalRenderer(RenderBlock renderBlock, ComputeBlock computeBlock = {},
        std::shared_ptr<const void> retainedData = {},
        std::optional<std::vector<std::shared_ptr<RecyclableBuffer>>> recyclableBuffers = std::nullopt);

    // A shared renderer that draws nothing.
    static const std::shared_ptr<MetalRenderer>& empty();

    [[nodiscard]] const RenderBlock& renderBlock() const { return renderBlock_; }
    [[nodiscard]] const ComputeBlock& computeBlock() const { return computeBlock_; }
    [[nodiscard]] const std::shared_ptr<const void>& retainedData() const { return retainedData_; }
    [[nodiscard]] const std::optional<std::vector<std::shared_ptr<RecyclableBuffer>>>& recyclableBuffers() const
    {
        return recyclableBuffers_;
    }

private:
    RenderBlock renderBlock_;
    ComputeBlock computeBlock_;
    std::shared_ptr<const void> retainedData_;
    std::optional<std::vector<std::shared_ptr<RecyclableBuffer>>> recyclableBuffers_;
};

} // namespace metal_globals
