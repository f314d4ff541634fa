#pragma once

#include "platform/gpu/PixelFormat.hpp"
#include "platform/gpu/ShaderLibrary.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gpu {

class Device;

enum class BlendFactor { zero, one, sourceAlpha, oneMinusSourceAlpha, sourceColor, oneMinusSourceColor };
enum class VertexFormat { float2, float4, uint1 };

// Vertex buffers are bound by index; the attributes read from the buffers listed in `layouts`. Every other
// vertex buffer index is a uniform block with binding = index, and fragment buffer i is the block at 8 + i.
struct VertexAttribute {
    int location = 0;
    int bufferIndex = 0;
    VertexFormat format = VertexFormat::float4;
    std::size_t offset = 0;
};

struct VertexBufferLayout {
    int bufferIndex = 0;
    std::size_t stride = 0;
};

struct RenderPipelineDescriptor {
    std::optional<ShaderFunction> vertexFunction;
    std::optional<ShaderFunction> fragmentFunction;
    PixelFormat colorPixelFormat = PixelFormat::bgra8Unorm;
    int sampleCount = 1;
    bool blendingEnabled = true;
    // The same factors for colour and alpha, added.
    BlendFactor sourceFactor = BlendFactor::one;
    BlendFactor destinationFactor = BlendFactor::oneMinusSourceAlpha;
    std::vector<VertexAttribute> vertexAttributes;
    std::vector<VertexBufferLayout> vertexBufferLayouts;
    // The vertex buffers of `vertexBufferLayouts` are also bound as the shader storage blocks with binding =
    // index, for vertex functions that read other vertices than their own (offsets must suit storage blocks).
    bool vertexBuffersReadAsStorage = false;
};

constexpr int fragmentUniformBlockBase = 8;
// Every vertex function multiplies its clip-space y by this uniform: -1 into textures (row 0 at the top),
// 1 into window framebuffers.
constexpr int targetYScaleLocation = 15;
// A vec2 uniform that programs may read: the target's size in pixels on single-sample targets, zero on
// multisampled ones (where multisampling smooths edges, so shaders need not).
constexpr int analyticEdgeTargetSizeLocation = 14;

class RenderPipelineState {
public:
    static std::shared_ptr<RenderPipelineState> create(
        std::shared_ptr<Device> device, const RenderPipelineDescriptor& descriptor);
    ~RenderPipelineState();
    RenderPipelineState(const RenderPipelineState&) = delete;
    RenderPipelineState& operator=(const RenderPipelineState&) = delete;

    [[nodiscard]] const RenderPipelineDescriptor& descriptor() const { return descriptor_; }
    [[nodiscard]] bool usesVertexBufferForAttributes(int index) const;
    [[nodiscard]] bool readsAnalyticEdgeTargetSize() const { return readsAnalyticEdgeTargetSize_; }

private:
    friend struct GlAccess;
    RenderPipelineState(std::shared_ptr<Device> device, RenderPipelineDescriptor descriptor, std::uint32_t program);

    std::shared_ptr<Device> device_;
    RenderPipelineDescriptor descriptor_;
    std::uint32_t program_;
    bool readsAnalyticEdgeTargetSize_ = false;
};

} // namespace platform::gpu
