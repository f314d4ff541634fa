#include "MetalGlobals/OffscreenRenderer.hpp"

#include "MetalGlobals/MetalGlobals.hpp"

#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/Texture.hpp>

#include <vector>

namespace metal_globals {
namespace {

using namespace platform::gpu;

} // namespace

std::string describe(OffscreenRendererError error)
{
    switch (error) {
    case OffscreenRendererError::createCGImageFailed:
        return "offscreen rendering createCGImageFailed: the frame could not be converted to an image";
    case OffscreenRendererError::nilCGImage:
        return "offscreen rendering nilCGImage: no image";
    case OffscreenRendererError::offscreenRenderFailed:
        return "offscreen rendering offscreenRenderFailed: the frame could not be rendered";
    case OffscreenRendererError::prepareOffscreenRendererFailed:
        return "offscreen rendering prepareOffscreenRendererFailed: the renderer could not be prepared";
    }
    return "offscreen rendering failed";
}

OffscreenRenderer::OffscreenRenderer() = default;

bool OffscreenRenderer::prepare(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    const int count = static_cast<int>(maxRetainedBufferCount_);
    try {
        MetalGlobals& globals = MetalGlobals::shared();
        auto cache = TextureCache::create(globals.device(), TextureUsage::renderTarget);
        auto pool = std::make_shared<PixelBufferPool>(width, height, PixelBufferFormat::bgra32, count);
        const int threshold = count;
        {
            // Warm the pool so that the first frames allocate nothing.
            std::vector<std::shared_ptr<PixelBuffer>> warm;
            for (int i = 0; i < count; ++i) {
                if (auto buffer = pool->createPixelBuffer(threshold).buffer) {
                    warm.push_back(std::move(buffer));
                }
            }
        }
        // Single-sample, straight into the pixel buffer's texture: the shaders smooth edges themselves.
        RenderPassDescriptor pass;
        pass.colorAttachment.loadAction = LoadAction::clear;
        pass.colorAttachment.clearColor = { 0, 0, 0, 0 };
        pass.colorAttachment.storeAction = StoreAction::store;

        renderTextureCache_ = std::move(cache);
        bufferPool_ = std::move(pool);
        bufferPoolAllocationThreshold_ = threshold;
        offscreenRenderPassDescriptor_ = std::move(pass);
        return true;
    } catch (const GpuException&) {
        return false;
    }
}

std::optional<OffscreenRenderResult> OffscreenRenderer::render(
    const std::shared_ptr<MetalRenderer>& renderer, bool waitUntilCompleted)
{
    if (!renderTextureCache_ || !bufferPool_ || !bufferPoolAllocationThreshold_ || !offscreenRenderPassDescriptor_
        || !renderer) {
        return std::nullopt;
    }
    auto taken = bufferPool_->createPixelBuffer(bufferPoolAllocationThreshold_);
    if (taken.status == PixelBufferPoolStatus::wouldExceedAllocationThreshold) {
        renderTextureCache_->flush();
        taken = bufferPool_->createPixelBuffer(bufferPoolAllocationThreshold_);
    }
    if (taken.status != PixelBufferPoolStatus::success || !taken.buffer) {
        return std::nullopt;
    }
    const auto pixelBuffer = taken.buffer;
    auto made = renderTextureCache_->makeTexture(
        pixelBuffer, PixelFormat::bgra8Unorm, pixelBuffer->width(), pixelBuffer->height(), 0);
    if (made.status != TextureCacheStatus::success || !made.texture) {
        return std::nullopt;
    }
    offscreenRenderPassDescriptor_->colorAttachment.texture = made.texture->texture();

    const auto commandBuffer = MetalGlobals::shared().commandQueue()->makeCommandBuffer();
    if (renderer->computeBlock()) {
        renderer->computeBlock()(*commandBuffer);
    }
    auto encoder = commandBuffer->makeRenderCommandEncoder(*offscreenRenderPassDescriptor_);
    offscreenRenderPassDescriptor_->colorAttachment.texture.reset();
    if (!encoder) {
        return std::nullopt;
    }
    renderer->renderBlock()(*encoder);
    encoder->endEncoding();
    made.texture->encodeReadback(*commandBuffer);
    // The frame keeps its renderer (retained data, pooled buffers) until the GPU is done with it.
    commandBuffer->addCompletedHandler([retained = renderer](CommandBuffer&) { (void)retained; });
    commandBuffer->commit();
    if (waitUntilCompleted) {
        commandBuffer->waitUntilCompleted();
    }
    return OffscreenRenderResult { std::move(made.texture), pixelBuffer };
}

void OffscreenRenderer::reset()
{
    renderTextureCache_.reset();
    bufferPool_.reset();
    bufferPoolAllocationThreshold_.reset();
    offscreenRenderPassDescriptor_.reset();
}

QImage OffscreenRenderer::renderImage(int width, int height, const std::shared_ptr<MetalRenderer>& renderer)
{
    OffscreenRenderer offscreen;
    if (!offscreen.prepare(width, height)) {
        throw OffscreenRendererException(OffscreenRendererError::prepareOffscreenRendererFailed);
    }
    const auto result = offscreen.render(renderer, true);
    if (!result) {
        throw OffscreenRendererException(OffscreenRendererError::offscreenRenderFailed);
    }
    QImage image = result->pixelBuffer->toImage();
    if (image.isNull()) {
        throw OffscreenRendererException(OffscreenRendererError::nilCGImage);
    }
    offscreen.reset();
    return image;
}

} // namespace metal_globals
