#pragma once

#include <Model/ImageElement.hpp>

#include <platform/async/Promise.hpp>

#include <QImage>

#include <memory>

namespace metal_globals {
class ImageCacheManager;
}

namespace worker {

// The stored pictures of image elements, as the persistent store serves them (photo library, sample projects,
// asset files). Called on the main queue only.
class StoredImageSource {
public:
    virtual ~StoredImageSource() = default;
    // Rejected when the picture cannot be found or read.
    [[nodiscard]] virtual platform::async::Promise<QImage> loadImage(const model::ImageElement& element) = 0;
};

// Where the workers take their media from; handed to every worker the dispatch makes.
struct WorkerServices {
    // Null: the application's image cache.
    metal_globals::ImageCacheManager* imageCache = nullptr;
    // Null: images not in the image cache cannot be loaded.
    std::shared_ptr<StoredImageSource> storedImages;

    [[nodiscard]] metal_globals::ImageCacheManager& imageCacheManager() const;
};

} // namespace worker
