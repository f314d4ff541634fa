#include "Worker/WorkerServices.hpp"

#include <Camera/Camera.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>

namespace worker {

namespace {

StoredSources& storedSources()
{
    // Installed once by the application at start-up, read on the main thread.
    static StoredSources sources;
    return sources;
}

template <typename Source>
std::shared_ptr<Source> orInstalled(const std::shared_ptr<Source>& given, std::shared_ptr<Source> StoredSources::*field)
{
    return given ? given : storedSources().*field;
}

} // namespace

void installStoredSources(StoredSources sources)
{
    storedSources() = std::move(sources);
}

const StoredSources& installedStoredSources()
{
    return storedSources();
}

metal_globals::ImageCacheManager& WorkerServices::imageCacheManager() const
{
    return imageCache ? *imageCache : metal_globals::ImageCacheManager::shared();
}

camera::Camera& WorkerServices::cameraDevice() const
{
    return camera ? *camera : camera::Camera::shared();
}

TextureUpdates& videoElementTextureUpdates()
{
    // The one channel of the notification, like the platform's default notification centre.
    static TextureUpdates updates;
    return updates;
}

TextureUpdates& WorkerServices::textureUpdateChannel() const
{
    return textureUpdates ? *textureUpdates : videoElementTextureUpdates();
}

} // namespace worker

namespace worker {

std::shared_ptr<StoredImageSource> WorkerServices::storedImageSource() const
{
    return orInstalled(storedImages, &StoredSources::images);
}

std::shared_ptr<StoredVideoSource> WorkerServices::storedVideoSource() const
{
    return orInstalled(storedVideos, &StoredSources::videos);
}

std::shared_ptr<StoredPdfPageSource> WorkerServices::storedPdfPageSource() const
{
    return orInstalled(storedPdfPages, &StoredSources::pdfPages);
}

std::shared_ptr<StoredDrawingSource> WorkerServices::storedDrawingSource() const
{
    return orInstalled(storedDrawings, &StoredSources::drawings);
}

} // namespace worker
