#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <Model/ThumbnailProvider.hpp>

#include <QColor>

#include <memory>

namespace thumbnail_cache_test {

// A provider whose thumbnail stream the test drives: each subscription gets the current subject, and the test
// sends images, an error or completion through it.
class FakeThumbnailProvider final : public model::ThumbnailProvider {
public:
    explicit FakeThumbnailProvider(std::int64_t count, QUuid id = QUuid::createUuid())
        : id_(id)
        , count_(count)
    {
    }

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::int64_t thumbnailCount() const override { return count_; }
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override
    {
        std::map<std::int64_t, QImage> images;
        for (const std::int64_t index : indices) {
            images[index] = image(index, size);
        }
        return platform::async::Promise<std::map<std::int64_t, QImage>>::resolved(std::move(images));
    }
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF& size) const override
    {
        ++subscriptions;
        askedSize = size;
        return stream.asObservable();
    }
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const override
    {
        return thumbnails(size).map([](const model::IndexedThumbnail& thumbnail) {
            return std::make_pair(thumbnail.image, thumbnail.index);
        });
    }

    // A small picture whose colour tells the index.
    static QImage image(std::int64_t index, const QSizeF& size = QSizeF(8, 5))
    {
        QImage picture(size.toSize(), QImage::Format_ARGB32);
        picture.fill(QColor::fromRgb(static_cast<int>(index * 40 % 256), 100, 200));
        return picture;
    }

    void send(std::int64_t index) const { stream.onNext(model::IndexedThumbnail { index, image(index) }); }

    mutable platform::reactive::PublishSubject<model::IndexedThumbnail> stream;
    mutable int subscriptions = 0;
    mutable QSizeF askedSize;

private:
    QUuid id_;
    std::int64_t count_;
};

} // namespace thumbnail_cache_test
