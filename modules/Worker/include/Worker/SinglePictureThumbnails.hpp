#pragma once

// Must come before Qt's headers (see <Model/ThumbnailProvider.hpp>).
#include <platform/reactive/Observable.hpp>

#include <Model/ThumbnailProvider.hpp>

#include <functional>

namespace worker {

// The thumbnails of an element with one picture (an image, a PDF's starting page, a text): index 0 only. The picture
// is made afresh for every request, and every request ends: a failed picture rejects the promise and fails the
// streams with its error, so that a cache tries again later.
class SinglePictureThumbnails final : public model::ThumbnailProvider {
public:
    // Makes the picture for a requested pixel size; called on the main thread.
    using MakePicture = std::function<platform::async::Promise<QImage>(const QSizeF& size)>;

    SinglePictureThumbnails(QUuid id, MakePicture makePicture);

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::int64_t thumbnailCount() const override { return 1; }
    // The picture under 0 when 0 is asked for; an empty map at once otherwise.
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override;
    // The picture as index 0, then completion; both on the main queue.
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF& size) const override;
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const override;

private:
    QUuid id_;
    MakePicture makePicture_;
};

} // namespace worker
