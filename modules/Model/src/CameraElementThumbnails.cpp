// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Model/CameraElementThumbnails.hpp>

#include <algorithm>

namespace model {

CameraElementThumbnails::CameraElementThumbnails(CameraElement element)
    : element_(std::move(element))
{
}

platform::async::Promise<std::map<std::int64_t, QImage>> CameraElementThumbnails::thumbnails(
    const std::vector<std::int64_t>& indices, const QSizeF&) const
{
    std::map<std::int64_t, QImage> images;
    if (std::find(indices.begin(), indices.end(), 0) != indices.end()) {
        images.emplace(0, CameraElement::thumbnailImage());
    }
    return platform::async::Promise<std::map<std::int64_t, QImage>>::resolved(std::move(images));
}

platform::reactive::Observable<IndexedThumbnail> CameraElementThumbnails::thumbnails(const QSizeF&) const
{
    return platform::reactive::Observable<IndexedThumbnail>::just(
        IndexedThumbnail { 0, CameraElement::thumbnailImage() });
}

platform::reactive::Observable<std::pair<QImage, std::int64_t>> CameraElementThumbnails::thumbnailImages(
    const QSizeF&) const
{
    return platform::reactive::Observable<std::pair<QImage, std::int64_t>>::empty();
}

} // namespace model
