#include "Worker/TexturedLayerRenderer.hpp"

#include <MetalGlobals/TexturedQuadDraw.hpp>
#include <Model/MaskLoadable.hpp>

namespace worker {

std::shared_ptr<metal_globals::MetalRenderer> texturedLayerRenderer(
    const model::RenderContext& context, QSizeF size, PictureAtDrawTime picture)
{
    if (!(context.opacity > 0) || !context.quadBuffers) {
        return nullptr;
    }
    metal_globals::TexturedQuad quad;
    quad.quadBuffers = context.quadBuffers;
    // The unit quad spans -1...1: half the size each way, flipped so the picture's top row is up on the canvas.
    quad.transform = QTransform::fromScale(size.width() * 0.5, size.height() * -0.5) * context.transform;
    quad.opacity = context.opacity;
    quad.chromaFilter = context.chromaFilter;
    auto prepared = metal_globals::TexturedQuadDraw::prepare(quad);
    if (!prepared) {
        return nullptr;
    }
    auto buffers = prepared->uniformBuffers();
    const bool chroma = quad.chromaFilter && quad.chromaFilter->enabled();
    auto render = [prepared, mask = context.maskLoadable, picture = std::move(picture), chroma](
                      platform::gpu::RenderCommandEncoder& encoder) {
        LayerPicture now = picture();
        if (!now.texture) {
            return;
        }
        metal_globals::TexturedQuad drawn = prepared->quad();
        drawn.source = std::move(now.texture);
        drawn.segmentation = std::move(now.segmentation);
        drawn.mask = mask ? mask->texture() : nullptr;
        metal_globals::TexturedQuadDraw(std::move(drawn), prepared->uniformBuffers(), chroma).encode(encoder);
    };
    return std::make_shared<metal_globals::MetalRenderer>(std::move(render),
        metal_globals::MetalRenderer::ComputeBlock {}, nullptr, std::move(buffers));
}

} // namespace worker
