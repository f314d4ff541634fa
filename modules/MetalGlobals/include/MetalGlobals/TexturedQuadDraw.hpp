#pragma once

#include <MetalGlobals/MetalRenderer.hpp>
#include <MetalGlobals/RecyclableBuffer.hpp>

#include <Common/ChromaFilter.hpp>

#include <platform/gpu/RenderPass.hpp>

#include <QSize>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace platform::gpu {
class RenderCommandEncoder;
class Texture;
} // namespace platform::gpu

namespace metal_globals {

class MetalQuadBuffers;

// One layer's textured quad: a picture with an optional mask and person-segmentation matte, cut to its crop
// quad, moved by its transform, faded by its opacity and keyed by its chroma filter (when enabled).
struct TexturedQuad {
    // A quad is its picture first; the rest is set field by field.
    TexturedQuad(std::shared_ptr<platform::gpu::Texture> sourceTexture = nullptr) // NOLINT(google-explicit-constructor)
        : source(std::move(sourceTexture))
    {
    }

    std::shared_ptr<platform::gpu::Texture> source;
    std::shared_ptr<platform::gpu::Texture> mask;
    std::shared_ptr<platform::gpu::Texture> segmentation;
    // The layer's crop quad; the shared default quad when null.
    std::shared_ptr<MetalQuadBuffers> quadBuffers;
    QTransform transform;
    float opacity = 1;
    std::optional<common::ChromaFilter> chromaFilter;
    // Every pixel of the picture is opaque (a photo, a video frame): drawn first, unkeyed, unmasked and at full
    // opacity over the whole target, the quad then stands in for the pass's clear.
    bool opaque = false;
};

// A textured quad ready to draw. Preparing takes its uniform buffers from the shared pools and fills them, so it
// happens on the GUI thread; encoding only binds and draws, so it may happen on the render thread as well. The
// draw
// - uses the pipeline of its inputs and of the target's sample count (single-sample targets smooth the quad's
//   edges analytically),
// - is scissored to the quad's bounds on the target, grown by the one-pixel smoothing band, within the scissor
//   already in force (which it restores afterwards), and is left out when those bounds are empty,
// - samples the picture nearest when its texels fall on pixels one to one (the same colours as bilinear there),
// - replaces the target's pixels without blending when it is the first draw onto a transparent target, which
//   gives the blended result without reading the target, and leaves out the pass's clear when it moreover covers
//   the whole target with opaque pixels.
class TexturedQuadDraw {
public:
    // Null when the pools cannot lend a uniform buffer.
    static std::shared_ptr<TexturedQuadDraw> prepare(TexturedQuad quad);

    void encode(platform::gpu::RenderCommandEncoder& encoder) const;

    // The pixels of a `width` × `height` target that the quad may touch, origin at the top left: the bounding box
    // of its transformed corners grown by one pixel and clipped to the target (empty when off the target).
    static platform::gpu::ScissorRect boundsOnTarget(
        const MetalQuadBuffers& quadBuffers, const QTransform& transform, int width, int height);
    // Whether the transformed quad contains the whole target (so every pixel is fully inside it).
    static bool coversTarget(const MetalQuadBuffers& quadBuffers, const QTransform& transform);
    // Whether the transform puts every texel of a `textureSize` picture onto one pixel of a `width` × `height`
    // target (unscaled, unrotated, possibly mirrored, moved by whole pixels), so texels are sampled at their centres.
    static bool mapsTexelsOntoPixels(const QTransform& transform, QSize textureSize, int width, int height);

    [[nodiscard]] const TexturedQuad& quad() const { return quad_; }
    [[nodiscard]] const std::vector<std::shared_ptr<RecyclableBuffer>>& uniformBuffers() const { return buffers_; }

    TexturedQuadDraw(TexturedQuad quad, std::vector<std::shared_ptr<RecyclableBuffer>> buffers, bool chroma);

private:
    TexturedQuad quad_;
    // Vertex uniforms, then fragment uniforms.
    std::vector<std::shared_ptr<RecyclableBuffer>> buffers_;
    bool chroma_;
};

// A renderer drawing the quads in order, prepared now (on the GUI thread); it keeps their uniform buffers until
// it is released. Quads whose buffers cannot be had are left out.
std::shared_ptr<MetalRenderer> texturedQuadsRenderer(const std::vector<TexturedQuad>& quads);

} // namespace metal_globals
