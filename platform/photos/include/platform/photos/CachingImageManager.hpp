#pragma once

#include <platform/photos/ImageManager.hpp>

#include <QThreadPool>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace platform::photos {

// The image manager of a folder library: decodes files (and the first frames of movies) on a pool of its own threads (upright by their EXIF
// orientation, at the requested size), keeps the images asked for ahead in a cache, and reads whole files in
// steps for full-size and movie requests so that their progress can be followed.
class CachingImageManager final : public ImageManager {
public:
    CachingImageManager();
    ~CachingImageManager() override;
    CachingImageManager(const CachingImageManager&) = delete;
    CachingImageManager& operator=(const CachingImageManager&) = delete;

    ImageRequestId requestImage(const PhotoAsset& asset, std::optional<QSize> targetSize, ContentMode mode,
        ImageRequestOptions options, ImageResultHandler handler) override;
    ImageRequestId requestVideo(const PhotoAsset& asset, VideoRequestOptions options, VideoResultHandler handler) override;
    void cancelImageRequest(ImageRequestId request) override;

    // Decodes the images ahead of requests at exactly this size and mode; later requests are served from them.
    void startCachingImages(const std::vector<PhotoAsset>& assets, QSize targetSize, ContentMode mode);
    void stopCachingImages(const std::vector<PhotoAsset>& assets, QSize targetSize, ContentMode mode);
    void stopCachingImagesForAllAssets();
    [[nodiscard]] std::size_t cachedImageCount() const;

private:
    using CacheKey = std::tuple<QString, int, int, ContentMode>;
    struct CacheEntry {
        // None until decoded, and for files that cannot be.
        std::optional<QImage> image;
    };

    [[nodiscard]] bool takeCancelled(ImageRequestId request);
    [[nodiscard]] bool isCancelled(ImageRequestId request) const;
    void finish(ImageRequestId request);
    [[nodiscard]] std::optional<QImage> cached(const CacheKey& key) const;

    mutable std::mutex mutex_;
    std::set<ImageRequestId> running_;
    std::set<ImageRequestId> cancelled_;
    std::map<CacheKey, CacheEntry> cache_;
    QThreadPool pool_;
};

// The first frame of a movie, upright by its rotation, at the size a request asks for; none when unreadable.
[[nodiscard]] std::optional<QImage> decodeVideoFrame(const QString& path, QSize targetSize, ContentMode mode);
// Decodes an image file upright at the size a request asks for (none: full size); none when it cannot be read.
[[nodiscard]] std::optional<QImage> decodeImage(
    const QString& path, std::optional<QSize> targetSize, ContentMode mode);
[[nodiscard]] std::optional<QImage> decodeImage(
    const QByteArray& bytes, std::optional<QSize> targetSize, ContentMode mode);

} // namespace platform::photos
