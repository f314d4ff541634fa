#pragma once

#include "platform/gpu/Device.hpp"
#include "platform/gpu/RenderPass.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::gpu {

class Buffer;
class RenderPipelineState;
class SamplerState;
class Texture;
enum class BlendFactor;

enum class PrimitiveType { triangle, triangleStrip, line, lineStrip, point };
enum class IndexType { uint16, uint32 };

// Draws into one render pass. Made by CommandBuffer::makeRenderCommandEncoder; the pass ends with endEncoding
// (or the encoder's destruction), which resolves a multisampled target.
class RenderCommandEncoder {
public:
    static std::unique_ptr<RenderCommandEncoder> create(
        std::shared_ptr<Device> device, const RenderPassDescriptor& descriptor);
    ~RenderCommandEncoder();
    RenderCommandEncoder(const RenderCommandEncoder&) = delete;
    RenderCommandEncoder& operator=(const RenderCommandEncoder&) = delete;

    void setRenderPipelineState(const RenderPipelineState& pipeline);
    void setVertexBuffer(const Buffer& buffer, std::size_t offset, int index);
    void setFragmentBuffer(const Buffer& buffer, std::size_t offset, int index);
    void setFragmentTexture(const Texture* texture, int index);
    void setFragmentSamplerState(const SamplerState& sampler, int index);
    void setScissorRect(const ScissorRect& rect);
    void drawPrimitives(PrimitiveType type, int vertexStart, int vertexCount);
    void drawIndexedPrimitives(PrimitiveType type, int indexCount, IndexType indexType, const Buffer& indexBuffer,
        std::size_t indexBufferOffset);
    void endEncoding();

    [[nodiscard]] int targetWidth() const { return width_; }
    [[nodiscard]] int targetHeight() const { return height_; }
    [[nodiscard]] int sampleCount() const { return sampleCount_; }
    // The scissor rectangle in force: the last one set, or the whole target.
    [[nodiscard]] ScissorRect scissorRect() const { return scissor_; }
    // True while every pixel of the target is transparent black: the pass cleared to (0, 0, 0, 0) and nothing has
    // been drawn yet, and no blend override is in force. A draw that replaces the pixels then gives what blending
    // over them would.
    [[nodiscard]] bool isTransparentAndUntouched() const;
    // Leaves out the pass's clear, for a first draw about to cover every pixel of the target opaquely, so that
    // nothing of the clear would show. Does nothing once something has been drawn.
    void skipClearForOpaqueCover();
    // Blending with these factors (colour and alpha alike) in place of the pipelines' own, for the pipelines set
    // from now on until it is called with none: a layer drawn with (zero, one minus source alpha) cuts its
    // coverage out of what lies beneath instead of painting its colours.
    struct BlendFactors {
        BlendFactor source;
        BlendFactor destination;
    };
    void overrideBlending(std::optional<BlendFactors> factors);

private:
    static constexpr int maxBindings = 8;
    struct Binding {
        std::uint32_t buffer = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    RenderCommandEncoder(std::shared_ptr<Device> device, RenderPassDescriptor descriptor, std::uint32_t framebuffer,
        std::unique_ptr<Device::ContextScope> scope);
    void applyBindings();
    // The pass's clear happens just before its first draw (or at its end), so that a covering draw can do without.
    void clearIfPending();
    void draw(const std::function<void()>& call);

    std::shared_ptr<Device> device_;
    std::unique_ptr<Device::ContextScope> scope_;
    RenderPassDescriptor descriptor_;
    std::uint32_t framebuffer_;
    // False for a window's own framebuffer.
    bool ownsFramebuffer_;
    bool targetsWindow_;
    int width_;
    int height_;
    int sampleCount_;
    float targetYScale_;
    const RenderPipelineState* pipeline_ = nullptr;
    std::array<Binding, maxBindings> vertexBindings_ {};
    std::array<Binding, maxBindings> fragmentBindings_ {};
    ScissorRect scissor_;
    bool scissorEnabled_ = false;
    std::optional<BlendFactors> blendOverride_;
    bool clearPending_ = false;
    bool drawn_ = false;
    bool ended_ = false;
};

} // namespace platform::gpu
