#include "Worker/ImageElementWorker.hpp"

#include "Worker/TexturedLayerRenderer.hpp"
#include "Worker/WorkerErrors.hpp"

#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <cstring>

namespace worker {

using metal_globals::CachedImageType;
using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

std::shared_ptr<ImageElementWorker> ImageElementWorker::create(
    QUuid id, model::ImageElement element, WorkerServices services)
{
    return std::make_shared<ImageElementWorker>(id, std::move(element), std::move(services));
}

ImageElementWorker::ImageElementWorker(QUuid id, model::ImageElement element, WorkerServices services)
    : ElementWorker(id)
    , imageElement_(std::move(element))
    , services_(std::move(services))
{
}

void ImageElementWorker::store(std::shared_ptr<platform::gpu::Texture> texture,
    std::shared_ptr<platform::gpu::PixelBufferTexture> cacheView, CachedImageType type)
{
    texture_ = std::move(texture);
    cacheView_ = std::move(cacheView);
    imageType_ = type;
}

Promise<LoadResult> ImageElementWorker::load(bool lowResolution)
{
    setLoadStatus(lowResolution ? LoadStatus::lowResLoaded : LoadStatus::fullResLoaded);
    const std::uint64_t generation = loadGeneration();
    const std::weak_ptr<ImageElementWorker> weak = std::static_pointer_cast<ImageElementWorker>(shared_from_this());
    const QUuid loadableId = id();
    return services_.imageCacheManager()
        .loadTexture(imageElement_.id(), lowResolution ? CachedImageType::lowRes : CachedImageType::fullRes)
        .then([weak, generation, loadableId](const metal_globals::LoadedTexture& loaded) {
            const auto self = weak.lock();
            if (!self) {
                throw ImageElementWorkerException(ImageElementWorkerError::nilSelf);
            }
            if (!self->isCurrent(generation)) {
                return LoadResult { loadableId, false };
            }
            self->store(loaded.view ? loaded.view->texture() : nullptr, loaded.view, loaded.type);
            return LoadResult { loadableId, true };
        })
        .recover([weak, generation](std::exception_ptr) -> Promise<LoadResult> {
            const auto self = weak.lock();
            if (!self) {
                return Promise<LoadResult>::rejected(ImageElementWorkerException(ImageElementWorkerError::nilSelf));
            }
            return self->loadStoredImage(generation);
        });
}

Promise<LoadResult> ImageElementWorker::loadStoredImage(std::uint64_t generation)
{
    const auto source = services_.storedImageSource();
    if (!source) {
        return Promise<LoadResult>::rejected(ImageElementWorkerException(ImageElementWorkerError::nilCGImage));
    }
    const std::weak_ptr<ImageElementWorker> weak = std::static_pointer_cast<ImageElementWorker>(shared_from_this());
    const QUuid loadableId = id();
    return source->loadImage(imageElement_).then([weak, generation, loadableId](const QImage& image) {
        const auto self = weak.lock();
        if (!self) {
            throw ImageElementWorkerException(ImageElementWorkerError::nilSelf);
        }
        if (image.isNull()) {
            throw ImageElementWorkerException(ImageElementWorkerError::nilCGImage);
        }
        if (!self->isCurrent(generation)) {
            return LoadResult { loadableId, false };
        }
        auto texture = platform::gpu::Texture::fromImage(metal_globals::MetalGlobals::shared().device(), image);
        if (!texture) {
            throw ImageElementWorkerException(ImageElementWorkerError::nilTexture);
        }
        self->store(std::move(texture), nullptr, CachedImageType::fullRes);
        return LoadResult { loadableId, true };
    });
}

void ImageElementWorker::loadSync()
{
    setLoadStatus(LoadStatus::fullResLoaded);
    const auto loaded = services_.imageCacheManager().pixelBuffer(imageElement_.id(), CachedImageType::fullRes);
    store(loaded.view ? loaded.view->texture() : nullptr, loaded.view, loaded.type);
}

void ImageElementWorker::unload()
{
    setLoadStatus(LoadStatus::notLoaded);
    invalidatePendingLoads();
    texture_.reset();
    cacheView_.reset();
    imageType_.reset();
}

Promise<std::shared_ptr<model::Loadable>> ImageElementWorker::loadedCopy()
{
    if (loadStatus() == LoadStatus::fullResLoaded) {
        return Promise<std::shared_ptr<model::Loadable>>::resolved(shared_from_this());
    }
    auto copy = create(id(), imageElement_, services_);
    return copy->load(false).then([copy](const LoadResult&) { return std::shared_ptr<model::Loadable>(copy); });
}

std::shared_ptr<metal_globals::MetalRenderer> ImageElementWorker::render(const model::RenderContext& context)
{
    std::shared_ptr<ImageElementWorker> drawer;
    if (context.loadedLoadables && !context.loadedLoadables->empty()) {
        const auto found = context.loadedLoadables->find(id());
        if (found != context.loadedLoadables->end()) {
            drawer = std::dynamic_pointer_cast<ImageElementWorker>(found->second);
        }
    }
    if (!drawer) {
        drawer = std::static_pointer_cast<ImageElementWorker>(shared_from_this());
    }
    std::weak_ptr<ImageElementWorker> weak = drawer;
    return texturedLayerRenderer(context, imageElement_.bounds.size(), [weak] {
        const auto worker = weak.lock();
        return LayerPicture { worker ? worker->texture() : nullptr, nullptr };
    });
}

void ImageElementWorker::render(platform::gpu::PixelBuffer& pixelBuffer)
{
    if (!texture_) {
        throw ImageElementWorkerException(ImageElementWorkerError::nilTexture);
    }
    if (!drawTextureIntoPixelBuffer(*texture_, pixelBuffer)) {
        throw ImageElementWorkerException(ImageElementWorkerError::nilCIImage);
    }
}

bool drawTextureIntoPixelBuffer(const platform::gpu::Texture& texture, platform::gpu::PixelBuffer& pixelBuffer)
{
    const QImage picture = texture.toImage();
    if (picture.isNull()) {
        return false;
    }
    const bool grey = pixelBuffer.format() == platform::gpu::PixelBufferFormat::oneComponent8;
    const QImage scaled
        = picture.scaled(pixelBuffer.width(), pixelBuffer.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32_Premultiplied);
    const auto rowBytes
        = static_cast<std::size_t>(pixelBuffer.width() * platform::gpu::bytesPerPixel(pixelBuffer.format()));
    for (int y = 0; y < pixelBuffer.height(); ++y) {
        std::memcpy(pixelBuffer.baseAddress() + static_cast<std::ptrdiff_t>(y) * pixelBuffer.bytesPerRow(),
            scaled.constScanLine(y), rowBytes);
    }
    return true;
}

} // namespace worker
