#pragma once

#include <Model/ComposedElement.hpp>
#include <Model/ThumbnailProvider.hpp>

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace thumbnail_cache {
class ThumbnailCache;
}

namespace composer_view {

// Where the timeline's tiles get their images: the thumbnail cache and each element's thumbnail source.
struct TimelineThumbnailSource {
    thumbnail_cache::ThumbnailCache* cache = nullptr;
    std::function<std::shared_ptr<const model::ThumbnailProvider>(const model::ComposableElementWrapper&)> provider;

    // The application's cache and the installed store's sources.
    [[nodiscard]] static TimelineThumbnailSource standard();
};

// One tile of the timeline: the thumbnail of a layer's element for one second along the layer, 72 points wide
// and as high as the tile (a narrower tile shows its left part), darkened while its layer is not selected.
class TimelineThumbnailView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double dimmingAlpha = 0.25;

    explicit TimelineThumbnailView(std::shared_ptr<const TimelineThumbnailSource> source, QWidget* parent = nullptr);

    // Tile k starts 60 x k ticks after the layer's start; -1 once recycled.
    std::int64_t index = 0;
    const bool isDimmingEnabled = true;

    [[nodiscard]] bool isDimmed() const { return isDimmed_; }
    void setDimmed(bool dimmed);
    [[nodiscard]] bool isDimmingShown() const { return isDimmed_ && isDimmingEnabled; }

    [[nodiscard]] const std::optional<QImage>& image() const { return image_; }
    void setImage(std::optional<QImage> image);
    [[nodiscard]] const std::optional<std::int64_t>& thumbnailIndex() const { return thumbnailIndex_; }
    [[nodiscard]] std::int64_t updateId() const { return updateId_; }

    // Shows the thumbnail for this tile's place along `layer`: at once when the cache holds it, else in a later
    // turn of the main queue, when only the newest of the tile's deferred loads takes effect.
    void updateThumbnail(const model::ComposedElement& layer);
    // Back to the pool: no index, image or dimming.
    void recycle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const TimelineThumbnailSource> source_;
    std::optional<QImage> image_;
    std::optional<std::int64_t> thumbnailIndex_;
    std::int64_t updateId_ = 0;
    bool isDimmed_ = false;
};

} // namespace composer_view
