#include "LayerDrawing.hpp"

#include <MetalGlobals/GpuLayouts.hpp>

namespace metal_globals_test {

using namespace metal_globals;
using namespace platform::gpu;

void drawLayer(RenderCommandEncoder& encoder, const Layer& layer, bool multisampled,
    std::vector<std::shared_ptr<RecyclableBuffer>>& used)
{
    MetalGlobals& globals = MetalGlobals::shared();
    const bool chroma = layer.chromaFilter && layer.chromaFilter->enabled();
    auto vertexUniforms = globals.vertexUniformsBufferCache()->nextBuffer();
    auto fragmentUniforms = globals.fragmentUniformsBufferCache()->nextBuffer();
    if (!vertexUniforms || !fragmentUniforms) {
        return;
    }
    vertexUniforms->buffer()->write(TextureVertexUniforms(layer.transform));
    if (chroma) {
        fragmentUniforms->buffer()->write(TextureFragmentUniformsC(layer.opacity, layer.chromaFilter));
    } else {
        fragmentUniforms->buffer()->write(TextureFragmentUniforms(layer.opacity));
    }
    const auto& quad = layer.quad ? layer.quad : globals.defaultQuadBuffers();
    encoder.setRenderPipelineState(*globals.texturePipelineState({ .multisampled = multisampled,
        .chroma = chroma,
        .mask = layer.mask != nullptr,
        .segmentation = layer.segmentation != nullptr }));
    encoder.setVertexBuffer(*quad->vertexBuffer(), 0, 0);
    encoder.setVertexBuffer(*quad->textureCoordBuffer(), 0, 1);
    encoder.setVertexBuffer(*vertexUniforms->buffer(), 0, 2);
    encoder.setFragmentBuffer(*fragmentUniforms->buffer(), 0, 0);
    encoder.setFragmentTexture(layer.source.get(), 0);
    encoder.setFragmentTexture(layer.mask.get(), 1);
    encoder.setFragmentTexture(layer.segmentation.get(), 2);
    encoder.drawPrimitives(PrimitiveType::triangle, 0, 6);
    used.push_back(std::move(vertexUniforms));
    used.push_back(std::move(fragmentUniforms));
}

std::shared_ptr<MetalRenderer> layersRenderer(std::vector<Layer> layers)
{
    auto used = std::make_shared<std::vector<std::shared_ptr<RecyclableBuffer>>>();
    auto shared = std::make_shared<const std::vector<Layer>>(std::move(layers));
    return std::make_shared<MetalRenderer>(
        [shared, used](RenderCommandEncoder& encoder) {
            for (const Layer& layer : *shared) {
                drawLayer(encoder, layer, true, *used);
            }
        },
        MetalRenderer::ComputeBlock {}, std::shared_ptr<const void>(used));
}

std::shared_ptr<Texture> textureFromImage(const QImage& image)
{
    return Texture::fromImage(MetalGlobals::shared().device(), image);
}

std::shared_ptr<Texture> maskTexture(const QImage& grayscale)
{
    const QImage gray = grayscale.convertToFormat(QImage::Format_Grayscale8);
    TextureDescriptor descriptor;
    descriptor.pixelFormat = PixelFormat::r8Unorm;
    descriptor.width = gray.width();
    descriptor.height = gray.height();
    descriptor.usage = TextureUsage::shaderRead | TextureUsage::shaderWrite;
    auto texture = MetalGlobals::shared().device()->makeTexture(descriptor);
    texture->replaceRegion(gray.constBits(), static_cast<int>(gray.bytesPerLine()));
    return texture;
}

} // namespace metal_globals_test
