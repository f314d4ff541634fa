#pragma once

#include <Model/ComposableElementWrapper.hpp>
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

namespace composer_tools {

// Where the strip's tiles get their pictures: a thumbnail cache and the provider of an element's thumbnails.
struct TimelineThumbnailSource {
    thumbnail_cache::ThumbnailCache* cache = nullptr;
    std::function<std::shared_ptr<const model::ThumbnailProvider>(const model::ComposableElementWrapper&)> provider;

    // The application's cache and the element kinds' own providers.
    static TimelineThumbnailSource standard();
};

// One reusable tile of the strip: the thumbnail of its element at 60 x index ticks, filling 72 points and cut at
// the tile's width.
class TimelineThumbnailView : public QWidget {
public:
    explicit TimelineThumbnailView(const QRect& frame, QWidget* parent = nullptr);

    // The thumbnail shown (or being fetched); none while unused.
    std::optional<std::int64_t> thumbnailIndex;
    // Position in the strip; -1 while unused.
    std::int64_t index = 0;

    // Looks the tile's thumbnail up in memory and on disk; on a miss asks again one main-queue turn later, then
    // with creation requested. Set index and frame first.
    void update(const std::shared_ptr<const model::ThumbnailProvider>& provider, thumbnail_cache::ThumbnailCache& cache);
    // Back to unused: no index, no picture.
    void recycle();

    void setImage(std::optional<QImage> image);
    [[nodiscard]] const std::optional<QImage>& image() const { return image_; }
    [[nodiscard]] bool needsUpdate() const { return needsUpdate_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> image_;
    bool needsUpdate_ = false;
};

} // namespace composer_tools
