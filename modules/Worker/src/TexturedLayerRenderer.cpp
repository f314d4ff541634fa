#include "Worker/TexturedLayerRenderer.hpp"

#include <MetalGlobals/TexturedQuadDraw.hpp>
#include <Model/MaskLoadable.hpp>

#include <cmath>

namespace worker {

namespace {

void encodeLayer(const metal_globals::TexturedQuadDraw& prepared, LayerPicture picture,
    std::shared_ptr<platform::gpu::Texture> mask, bool chroma, platform::gpu::RenderCommandEncoder& encoder)
{
    if (!picture.texture) {
        return;
    }
    metal_globals::TexturedQuad drawn = prepared.quad();
    drawn.source = std::move(picture.texture);
    drawn.segmentation = std::move(picture.segmentation);
    drawn.mask = std::move(mask);
    metal_globals::TexturedQuadDraw(std::move(drawn), prepared.uniformBuffers(), chroma).encode(encoder);
}

// The unit quad spans -1...1: half the size each way, flipped so the picture's top row is up on the canvas.
QTransform quadTransform(const model::RenderContext& context, QSizeF size)
{
    return QTransform::fromScale(size.width() * 0.5, size.height() * -0.5) * context.transform;
}

} // namespace

QSizeF shownPixelSize(const model::RenderContext& context, QSizeF size, QSize target)
{
    const QTransform transform = quadTransform(context, size);
    // Clip space spans 2 each way over the target's pixels.
    const auto pixels = [&](QPointF from, QPointF to) {
        const QPointF clip = transform.map(to) - transform.map(from);
        return std::hypot(clip.x() * target.width() / 2, clip.y() * target.height() / 2);
    };
    return { pixels(QPointF(-1, 1), QPointF(1, 1)), pixels(QPointF(-1, 1), QPointF(-1, -1)) };
}

std::shared_ptr<metal_globals::MetalRenderer> texturedLayerRenderer(
    const model::RenderContext& context, QSizeF size, PictureAtDrawTime picture)
{
    if (!(context.opacity > 0) || !context.quadBuffers) {
        return nullptr;
    }
    metal_globals::TexturedQuad quad;
    quad.quadBuffers = context.quadBuffers;
    quad.transform = quadTransform(context, size);
    quad.opacity = context.opacity;
    quad.chromaFilter = context.chromaFilter;
    auto prepared = metal_globals::TexturedQuadDraw::prepare(quad);
    if (!prepared) {
        return nullptr;
    }
    auto buffers = prepared->uniformBuffers();
    const bool chroma = quad.chromaFilter && quad.chromaFilter->enabled();
    if (context.picturesAtBuildTime) {
        // Nothing the render thread reads may change under it: take the picture and the mask now.
        auto taken = std::make_shared<const LayerPicture>(picture());
        auto maskTexture = context.maskLoadable ? context.maskLoadable->texture() : nullptr;
        auto render = [prepared, taken, maskTexture, chroma](platform::gpu::RenderCommandEncoder& encoder) {
            encodeLayer(*prepared, *taken, maskTexture, chroma, encoder);
        };
        return std::make_shared<metal_globals::MetalRenderer>(std::move(render),
            metal_globals::MetalRenderer::ComputeBlock {}, nullptr, std::move(buffers));
    }
    auto render = [prepared, mask = context.maskLoadable, picture = std::move(picture), chroma](
                      platform::gpu::RenderCommandEncoder& encoder) {
        encodeLayer(*prepared, picture(), mask ? mask->texture() : nullptr, chroma, encoder);
    };
    return std::make_shared<metal_globals::MetalRenderer>(std::move(render),
        metal_globals::MetalRenderer::ComputeBlock {}, nullptr, std::move(buffers));
}

} // namespace worker
