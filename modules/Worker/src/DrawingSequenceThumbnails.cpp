// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/DrawingSequenceThumbnails.hpp>

#include <Worker/DrawingRenderingBuffers.hpp>
#include <Worker/ThumbnailFit.hpp>

#include <Common/Constants.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>

#include <algorithm>
#include <cmath>

namespace worker {

using platform::async::Promise;

QImage renderDrawingThumbnail(const model::Drawing& drawing, const QSizeF& size, StoredDrawingSource& store)
{
    ThumbnailFit fit;
    if (const auto fitted = thumbnailFit(drawing.bounds, size)) {
        fit = *fitted;
    } else {
        fit.width = static_cast<int>(std::lround(size.width()));
        fit.height = static_cast<int>(std::lround(size.height()));
    }
    const auto buffers
        = std::make_shared<const DrawingRenderingBuffers>(store.drawingRenderingData(*drawing.persistentStoreId));
    return metal_globals::OffscreenRenderer::renderImage(
        fit.width, fit.height, makeDrawingRenderer(buffers, fit.transform, 1));
}

DrawingSequenceThumbnails::DrawingSequenceThumbnails(
    model::DrawingSequence sequence, std::shared_ptr<StoredDrawingSource> store)
    : sequence_(std::make_shared<const model::DrawingSequence>(std::move(sequence)))
    , store_(std::move(store))
{
}

std::int64_t DrawingSequenceThumbnails::thumbnailIndex(double tick) const
{
    const std::int64_t count = thumbnailCount();
    const double frame = std::trunc(tick * static_cast<double>(sequence_->framesPerSecond) / common::Constants::ticksPerSecond);
    if (count == 0 || !(frame > 0)) {
        return 0;
    }
    // Far beyond any frame number: wrapped like the largest exact one.
    const double bounded = std::min(frame, 9.0e15);
    return static_cast<std::int64_t>(bounded) % count;
}

std::optional<QImage> DrawingSequenceThumbnails::render(std::int64_t index, const QSizeF& size) const
{
    if (index < 0 || index >= thumbnailCount() || !store_) {
        return std::nullopt;
    }
    try {
        return renderDrawingThumbnail(sequence_->drawings[static_cast<std::size_t>(index)], size, *store_);
    } catch (const std::exception&) {
        // This drawing has no picture.
        return std::nullopt;
    }
}

Promise<std::map<std::int64_t, QImage>> DrawingSequenceThumbnails::thumbnails(
    const std::vector<std::int64_t>& indices, const QSizeF& size) const
{
    auto [promise, resolver] = Promise<std::map<std::int64_t, QImage>>::pending();
    platform::async::mainQueue().async([self = std::make_shared<const DrawingSequenceThumbnails>(*this), indices, size,
                                           resolver = resolver] {
        std::map<std::int64_t, QImage> images;
        for (const std::int64_t index : indices) {
            if (auto image = self->render(index, size)) {
                images[index] = std::move(*image);
            }
        }
        resolver.fulfill(std::move(images));
    });
    return promise;
}

platform::reactive::Observable<std::pair<QImage, std::int64_t>> DrawingSequenceThumbnails::thumbnailImages(
    const QSizeF& size) const
{
    using Element = std::pair<QImage, std::int64_t>;
    return platform::reactive::Observable<Element>::create(
        [self = std::make_shared<const DrawingSequenceThumbnails>(*this), size](platform::reactive::Observer<Element> observer) {
            for (std::int64_t index = 0; index < self->thumbnailCount(); ++index) {
                if (auto image = self->render(index, size)) {
                    observer.onNext(Element(std::move(*image), index));
                }
            }
            observer.onCompleted();
            return platform::reactive::Disposable();
        });
}

platform::reactive::Observable<model::IndexedThumbnail> DrawingSequenceThumbnails::thumbnails(const QSizeF& size) const
{
    return thumbnailImages(size).map(
        [](const std::pair<QImage, std::int64_t>& element) { return model::IndexedThumbnail { element.second, element.first }; });
}

} // namespace worker
