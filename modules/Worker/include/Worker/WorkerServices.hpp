#pragma once

#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <platform/async/Promise.hpp>

#include <QImage>

#include <memory>

#include <platform/reactive/Subjects.hpp>

#include <filesystem>

namespace metal_globals {
class ImageCacheManager;
}

namespace camera {
class Camera;
}

namespace worker {

class StoredPdfPageSource;

// The stored pictures of image elements, as the persistent store serves them (photo library, sample projects,
// asset files). Called on the main queue only.
class StoredImageSource {
public:
    virtual ~StoredImageSource() = default;
    // Rejected when the picture cannot be found or read.
    [[nodiscard]] virtual platform::async::Promise<QImage> loadImage(const model::ImageElement& element) = 0;
};

// The movie files of video elements, as the persistent store finds them. Called on the main queue only.
class StoredVideoSource {
public:
    virtual ~StoredVideoSource() = default;
    // Rejected with the store's error when the movie cannot be found.
    [[nodiscard]] virtual platform::async::Promise<std::filesystem::path> loadVideoAsset(
        const model::VideoElement& element) = 0;
};

// The notification "com.plumo.VideoElementTextureUpdated": a video worker (its id) has a new frame from an exact
// seek, on which the canvases draw again. Posted on the main queue.
inline constexpr const char* videoElementTextureUpdated = "com.plumo.VideoElementTextureUpdated";
using TextureUpdates = platform::reactive::PublishSubject<QUuid>;
// The application's channel of that notification.
[[nodiscard]] TextureUpdates& videoElementTextureUpdates();

// Where the workers take their media from; handed to every worker the dispatch makes.
struct WorkerServices {
    // Null: the application's image cache.
    metal_globals::ImageCacheManager* imageCache = nullptr;
    // Null: images not in the image cache cannot be loaded.
    std::shared_ptr<StoredImageSource> storedImages = nullptr;
    // Null: video elements cannot be loaded.
    std::shared_ptr<StoredVideoSource> storedVideos = nullptr;
    // Null: PDF elements get a worker only from a factory given to the dispatch.
    std::shared_ptr<StoredPdfPageSource> storedPdfPages = nullptr;
    // Null: the application's camera.
    camera::Camera* camera = nullptr;
    // Null: the application's channel.
    std::shared_ptr<TextureUpdates> textureUpdates = nullptr;

    [[nodiscard]] metal_globals::ImageCacheManager& imageCacheManager() const;
    [[nodiscard]] camera::Camera& cameraDevice() const;
    [[nodiscard]] TextureUpdates& textureUpdateChannel() const;
};

} // namespace worker
