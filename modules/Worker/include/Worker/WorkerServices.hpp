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

class StoredDrawingSource;
class StoredPdfPageSource;
class StoredThumbnailSource;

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
        const model::VideoElement& element)
        = 0;
};

// The notification "com.plumo.VideoElementTextureUpdated": a video worker (its id) has a new frame from an exact
// seek, on which the canvases draw again. Posted on the main queue.
inline constexpr const char* videoElementTextureUpdated = "com.plumo.VideoElementTextureUpdated";
using TextureUpdates = platform::reactive::PublishSubject<QUuid>;
// The application's channel of that notification.
[[nodiscard]] TextureUpdates& videoElementTextureUpdates();

// The persistent store's media as the workers and thumbnails read them. The application installs them once at
// start-up (main thread); until then, and in tests that install none, every source is absent.
struct StoredSources {
    std::shared_ptr<StoredImageSource> images = nullptr;
    std::shared_ptr<StoredVideoSource> videos = nullptr;
    std::shared_ptr<StoredPdfPageSource> pdfPages = nullptr;
    std::shared_ptr<StoredDrawingSource> drawings = nullptr;
    std::shared_ptr<StoredThumbnailSource> thumbnails = nullptr;
};
void installStoredSources(StoredSources sources);
[[nodiscard]] const StoredSources& installedStoredSources();

// Where the workers take their media from; handed to every worker the dispatch makes.
struct WorkerServices {
    // Null: the application's image cache.
    metal_globals::ImageCacheManager* imageCache = nullptr;
    // Null (each of the four): the installed store's source, or none when none is installed; without a source
    // images not in the image cache, videos, PDF pages and drawings cannot be loaded.
    std::shared_ptr<StoredImageSource> storedImages = nullptr;
    std::shared_ptr<StoredVideoSource> storedVideos = nullptr;
    std::shared_ptr<StoredPdfPageSource> storedPdfPages = nullptr;
    std::shared_ptr<StoredDrawingSource> storedDrawings = nullptr;
    // Null: the application's camera.
    camera::Camera* camera = nullptr;
    // Null: the application's channel.
    std::shared_ptr<TextureUpdates> textureUpdates = nullptr;

    [[nodiscard]] metal_globals::ImageCacheManager& imageCacheManager() const;
    [[nodiscard]] camera::Camera& cameraDevice() const;
    [[nodiscard]] TextureUpdates& textureUpdateChannel() const;
    [[nodiscard]] std::shared_ptr<StoredImageSource> storedImageSource() const;
    [[nodiscard]] std::shared_ptr<StoredVideoSource> storedVideoSource() const;
    [[nodiscard]] std::shared_ptr<StoredPdfPageSource> storedPdfPageSource() const;
    [[nodiscard]] std::shared_ptr<StoredDrawingSource> storedDrawingSource() const;
};

} // namespace worker
