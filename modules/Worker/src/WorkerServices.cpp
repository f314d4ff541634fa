#include "Worker/WorkerServices.hpp"

#include <MetalGlobals/ImageCacheManager.hpp>

namespace worker {

metal_globals::ImageCacheManager& WorkerServices::imageCacheManager() const
{
    return imageCache ? *imageCache : metal_globals::ImageCacheManager::shared();
}

} // namespace worker
