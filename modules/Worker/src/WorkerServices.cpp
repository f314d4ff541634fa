#include "Worker/WorkerServices.hpp"

#include <Camera/Camera.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>

namespace worker {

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
