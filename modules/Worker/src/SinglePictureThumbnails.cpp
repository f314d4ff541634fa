// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/SinglePictureThumbnails.hpp>

#include <algorithm>

namespace worker {

using platform::async::Promise;

SinglePictureThumbnails::SinglePictureThumbnails(QUuid id, MakePicture makePicture)
    : id_(id)
    , makePicture_(std::move(makePicture))
{
}

Promise<std::map<std::int64_t, QImage>> SinglePictureThumbnails::thumbnails(
    const std::vector<std::int64_t>& indices, const QSizeF& size) const
{
    if (std::find(indices.begin(), indices.end(), 0) == indices.end()) {
        return Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    return makePicture_(size).then([](const QImage& picture) { return std::map<std::int64_t, QImage> { { 0, picture } }; });
}

platform::reactive::Observable<std::pair<QImage, std::int64_t>> SinglePictureThumbnails::thumbnailImages(
    const QSizeF& size) const
{
    using Element = std::pair<QImage, std::int64_t>;
    return platform::reactive::Observable<Element>::create(
        [makePicture = makePicture_, size](platform::reactive::Observer<Element> observer) {
            makePicture(size)
                .then([observer](const QImage& picture) {
                    observer.onNext(Element(picture, 0));
                    observer.onCompleted();
                })
                .catchError([observer](std::exception_ptr error) { observer.onError(error); });
            return platform::reactive::Disposable();
        });
}

platform::reactive::Observable<model::IndexedThumbnail> SinglePictureThumbnails::thumbnails(const QSizeF& size) const
{
    return thumbnailImages(size).map(
        [](const std::pair<QImage, std::int64_t>& element) { return model::IndexedThumbnail { element.second, element.first }; });
}

} // namespace worker
