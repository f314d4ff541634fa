#include "CompositionLoader/ImageLayerCaching.hpp"

#include <MetalGlobals/ImageCacheManager.hpp>

#include <stdexcept>

namespace composition_loader {

ImageLayerCaching::ImageLayerCaching(worker::WorkerServices services)
    : services_(std::move(services))
{
}

platform::async::Promise<void> ImageLayerCaching::cacheImage(const model::ComposableElementWrapper& element)
{
    const auto* image = element.imageElement();
    const auto source = services_.storedImageSource();
    if (!image || services_.imageCacheManager().isCached(image->id()) || !source) {
        return platform::async::Promise<void>::resolved();
    }
    const QUuid id = image->id();
    auto& cache = services_.imageCacheManager();
    return source->loadImage(*image).then([&cache, id](const QImage& picture) { cache.cacheImage(id, picture); });
}

} // namespace composition_loader
