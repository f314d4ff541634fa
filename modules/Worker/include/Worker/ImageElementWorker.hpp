#pragma once

#include <Worker/ElementWorker.hpp>
#include <Worker/WorkerServices.hpp>

#include <Model/ImageElement.hpp>
#include <Model/PixelBufferRenderable.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>

#include <memory>
#include <optional>

namespace platform::gpu {
class Texture;
}

namespace worker {

// The worker of a still picture: its texture comes from the image cache (low or full resolution), or from the
// stored image when the cache cannot serve it; every frame draws it on the layer's quad at the element's size.
class ImageElementWorker final : public ElementWorker, public model::PixelBufferRenderable {
public:
    static std::shared_ptr<ImageElementWorker> create(QUuid id, model::ImageElement element, WorkerServices services);

    [[nodiscard]] const model::ImageElement& imageElement() const { return imageElement_; }
    // Which cached picture the texture came from; none without a texture.
    [[nodiscard]] std::optional<metal_globals::CachedImageType> imageType() const { return imageType_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Texture>& texture() const { return texture_; }

    // The status tells what was asked for and is set at once; the texture follows on the main queue. Rejected
    // with nilSelf when the worker is gone, with the store's error or nilCGImage when the fallback fails.
    platform::async::Promise<model::LoadResult> load(bool lowResolution) override;
    // The full-resolution cached picture, on the calling thread; throws the cache's error (no fallback).
    void loadSync() override;
    void unload() override;
    // The worker itself when fully loaded; otherwise a new worker of the same id and element, loaded.
    platform::async::Promise<std::shared_ptr<model::Loadable>> loadedCopy() override;

    // The texture of the loaded copy under this worker's id in the context's loadables, if there is one, else
    // this worker's own, read when the frame is encoded.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;
    // The picture scaled to fill the buffer, upright; throws nilTexture without a picture.
    void render(platform::gpu::PixelBuffer& pixelBuffer) override;

    ImageElementWorker(QUuid id, model::ImageElement element, WorkerServices services);

private:
    void store(std::shared_ptr<platform::gpu::Texture> texture,
        std::shared_ptr<platform::gpu::PixelBufferTexture> cacheView, metal_globals::CachedImageType type);
    platform::async::Promise<model::LoadResult> loadStoredImage(std::uint64_t generation);

    model::ImageElement imageElement_;
    WorkerServices services_;
    std::optional<metal_globals::CachedImageType> imageType_;
    std::shared_ptr<platform::gpu::Texture> texture_;
    // Keeps a cached texture out of the cache's reuse while it is held.
    std::shared_ptr<platform::gpu::PixelBufferTexture> cacheView_;
};

// Draws a picture into a pixel buffer, scaled to fill it, upright; false when the texture gives no picture.
// Shared by the workers that draw one texture.
[[nodiscard]] bool drawTextureIntoPixelBuffer(const platform::gpu::Texture& texture, platform::gpu::PixelBuffer& pixelBuffer);

} // namespace worker
