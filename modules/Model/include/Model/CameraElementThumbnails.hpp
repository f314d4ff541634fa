#pragma once

#include <Model/CameraElement.hpp>
#include <Model/ThumbnailProvider.hpp>

namespace model {

// The camera's thumbnails: one placeholder image (CameraElement::thumbnailImage) with index 0, whatever the size
// asked for, since the live feed has no pictures of its own to show in a strip; no raw images.
class CameraElementThumbnails final : public ThumbnailProvider {
public:
    explicit CameraElementThumbnails(CameraElement element);

    [[nodiscard]] const CameraElement& element() const { return element_; }

    [[nodiscard]] QUuid id() const override { return element_.id(); }
    [[nodiscard]] std::int64_t thumbnailCount() const override { return 1; }
    // The placeholder under 0 when 0 is among the indices; an empty map otherwise.
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>& indices, const QSizeF& size) const override;
    // The placeholder with index 0, then completes.
    [[nodiscard]] platform::reactive::Observable<IndexedThumbnail> thumbnails(const QSizeF& size) const override;
    // Completes at once.
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(
        const QSizeF& size) const override;

private:
    CameraElement element_;
};

} // namespace model
