#pragma once

// Must come before Qt's headers (see <Model/ThumbnailProvider.hpp>).
#include <platform/reactive/Observable.hpp>

#include <Worker/StoredSources.hpp>

#include <Model/DrawingSequence.hpp>
#include <Model/ThumbnailProvider.hpp>

#include <memory>

namespace worker {

// One drawing rendered offscreen from its stored geometry, framed by its bounds at the thumbnail fit (the
// requested size itself when it has no bounds). Throws the store's or the offscreen renderer's error.
[[nodiscard]] QImage renderDrawingThumbnail(const model::Drawing& drawing, const QSizeF& size, StoredDrawingSource& store);

// Thumbnail i of a sequence is drawing i. A drawing that cannot be read or drawn has no picture; the others are
// not affected and every request still ends. Called on the main thread.
class DrawingSequenceThumbnails final : public model::ThumbnailProvider {
public:
    DrawingSequenceThumbnails(model::DrawingSequence sequence, std::shared_ptr<StoredDrawingSource> store);

    [[nodiscard]] QUuid id() const override { return sequence_->id(); }
    [[nodiscard]] std::int64_t thumbnailCount() const override
    {
        return static_cast<std::int64_t>(sequence_->drawings.size());
    }
    // The drawing shown at the tick, wrapping over the drawings; 0 without drawings.
    [[nodiscard]] std::int64_t thumbnailIndex(double tick) const override;
    // Rendered in a block on the main queue; indices without a drawing are left out; never rejected.
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override;
    // Every drawing in order, rendered at subscription, then completion.
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF& size) const override;
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const override;

private:
    [[nodiscard]] std::optional<QImage> render(std::int64_t index, const QSizeF& size) const;

    std::shared_ptr<const model::DrawingSequence> sequence_;
    std::shared_ptr<StoredDrawingSource> store_;
};

} // namespace worker
