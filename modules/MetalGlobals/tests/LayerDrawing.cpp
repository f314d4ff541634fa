#include "LayerDrawing.hpp"

#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>

namespace metal_globals_test {

using namespace metal_globals;
using namespace platform::gpu;

void drawLayer(RenderCommandEncoder& encoder, const Layer& layer, std::vector<std::shared_ptr<RecyclableBuffer>>& used)
{
    if (const auto draw = TexturedQuadDraw::prepare(layer)) {
        draw->encode(encoder);
        used.insert(used.end(), draw->uniformBuffers().begin(), draw->uniformBuffers().end());
    }
}

std::shared_ptr<MetalRenderer> layersRenderer(const std::vector<Layer>& layers)
{
    return texturedQuadsRenderer(layers);
}

QImage renderLayers(const std::vector<Layer>& layers, int size, int sampleCount)
{
    const auto& device = MetalGlobals::shared().device();
    TextureDescriptor descriptor;
    descriptor.pixelFormat = PixelFormat::rgba8Unorm;
    descriptor.width = size;
    descriptor.height = size;
    descriptor.usage = TextureUsage::renderTarget | TextureUsage::shaderRead;
    const auto resolved = device->makeTexture(descriptor);
    RenderPassDescriptor pass;
    pass.colorAttachment.loadAction = LoadAction::clear;
    if (sampleCount > 1) {
        descriptor.textureType = TextureType::type2DMultisample;
        descriptor.sampleCount = sampleCount;
        descriptor.usage = TextureUsage::renderTarget;
        pass.colorAttachment.texture = device->makeTexture(descriptor);
        pass.colorAttachment.resolveTexture = resolved;
        pass.colorAttachment.storeAction = StoreAction::multisampleResolve;
    } else {
        pass.colorAttachment.texture = resolved;
    }
    const auto commandBuffer = MetalGlobals::shared().commandQueue()->makeCommandBuffer();
    std::vector<std::shared_ptr<RecyclableBuffer>> used;
    {
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        for (const Layer& layer : layers) {
            drawLayer(*encoder, layer, used);
        }
    }
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    return resolved->toImage();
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
