#pragma once

// Must come before Qt's headers (see <Model/ThumbnailProvider.hpp>).
#include <platform/reactive/Observable.hpp>

#include <Worker/WorkerServices.hpp>

#include <Model/ThumbnailProvider.hpp>
#include <Model/VideoElement.hpp>

#include <memory>

namespace worker {

// Thumbnail i of a clip is its frame at i seconds, upright, decoded no larger than the requested size and taken
// within a tenth of a second of that time. Frames are decoded off the main thread, all of a request in one pass;
// results arrive on the main queue. Every request ends: an empty request at once, an index the clip does not have
// with VideoThumbnailException(indexOutOfRange), a clip that cannot be found or decoded with that error; a single
// frame that cannot be had is left out.
class VideoThumbnails final : public model::ThumbnailProvider {
public:
    VideoThumbnails(model::VideoElement video, std::shared_ptr<StoredVideoSource> store);

    [[nodiscard]] QUuid id() const override { return video_.id(); }
    // One per whole second of the clip, at least one.
    [[nodiscard]] std::int64_t thumbnailCount() const override;
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override;
    // Indices 0 to the clip's length in whole seconds, that one included, as the file's own duration gives it.
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF& size) const override;
    // The same; disposing of the subscription stops decoding, and the stream then completes.
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const override;

private:
    model::VideoElement video_;
    std::shared_ptr<StoredVideoSource> store_;
};

} // namespace worker
