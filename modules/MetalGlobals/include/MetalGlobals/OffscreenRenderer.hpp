#pragma once

#include <MetalGlobals/MetalRenderer.hpp>

#include <platform/errors/CodedException.hpp>
#include <platform/gpu/PixelBufferPool.hpp>
#include <platform/gpu/RenderPass.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace metal_globals {

enum class OffscreenRendererError {
    createCGImageFailed,
    nilCGImage,
    offscreenRenderFailed,
    prepareOffscreenRendererFailed
};

std::string describe(OffscreenRendererError error);

// The detail of createCGImageFailed holds the conversion's status.
using OffscreenRendererException = platform::errors::CodedException<OffscreenRendererError>;

struct OffscreenRenderResult {
    std::shared_ptr<platform::gpu::PixelBufferTexture> texture;
    std::shared_ptr<platform::gpu::PixelBuffer> pixelBuffer;
};

// Executes renderers into pooled BGRA pixel buffers: drawn single-sample into the pixel buffer's texture (the
// shaders smooth edges themselves) and read back into the pixel buffer when the frame completes. Six buffers are
// kept warm, and at most six exist at once. GUI thread only; offline work in bulk goes through
// OffscreenFrameQueue on the render thread instead.
class OffscreenRenderer {
public:
    OffscreenRenderer();

    // Sets up targets of the given pixel size; false (and the previous state kept) on failure.
    bool prepare(int width, int height);
    // A frame into a fresh pixel buffer, or nothing on any failure. With waitUntilCompleted the pixel buffer holds
    // the frame on return; otherwise it does once the GPU has finished (the frame keeps the renderer, the
    // texture and the pixel buffer alive until then).
    std::optional<OffscreenRenderResult> render(
        const std::shared_ptr<MetalRenderer>& renderer, bool waitUntilCompleted);
    void reset();

    // One frame into a new image of the given size; throws OffscreenRendererException.
    static QImage renderImage(int width, int height, const std::shared_ptr<MetalRenderer>& renderer);

    [[nodiscard]] bool isPrepared() const { return bufferPool_ != nullptr; }
    [[nodiscard]] std::int64_t maxRetainedBufferCount() const { return maxRetainedBufferCount_; }
    [[nodiscard]] const platform::gpu::PixelBufferPool* bufferPool() const { return bufferPool_.get(); }
    [[nodiscard]] const platform::gpu::TextureCache* textureCache() const { return renderTextureCache_.get(); }

private:
    std::int64_t maxRetainedBufferCount_ = 6;
    std::shared_ptr<platform::gpu::TextureCache> renderTextureCache_;
    std::shared_ptr<platform::gpu::PixelBufferPool> bufferPool_;
    std::optional<int> bufferPoolAllocationThreshold_;
    std::optional<platform::gpu::RenderPassDescriptor> offscreenRenderPassDescriptor_;
};

} // namespace metal_globals
