#pragma once

#include <Model/Composition.hpp>
#include <Model/ThumbnailProvider.hpp>

#include <platform/async/Promise.hpp>

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace worker {

// The gallery's picture of a project: up to three layer rows of its time line, row 0 at the bottom, each layer a
// strip of its element's thumbnails, one cell per second, placed where the layer lies in time. 414 × 126 points
// at the screen's scale, rows 3 points apart.
struct ProjectThumbnailGeometry {
    explicit ProjectThumbnailGeometry(double screenScale);

    int width;
    int height;
    int gap;
    int cellHeight;
    int cellWidth;
    // The first tick the picture no longer shows.
    std::int64_t lastTick;

    [[nodiscard]] int rowPitch() const { return gap + cellHeight; }
};

// Where the picture takes its thumbnails from.
struct ProjectThumbnailSources {
    // A picture the thumbnail cache already holds for the element's index; never starts a creation.
    std::function<std::optional<QImage>(const std::shared_ptr<const model::ThumbnailProvider>&, std::int64_t)> cached;
    // The element's own thumbnails, asked for what the cache lacks.
    std::function<std::shared_ptr<const model::ThumbnailProvider>(const model::ComposableElementWrapper&)> provider;
};

// One cell: which thumbnail of which element, and the part of the picture (in image rows, top down) it may cover.
struct ProjectThumbnailCell {
    std::shared_ptr<const model::ThumbnailProvider> element;
    bool fitsInside = false; // drawing sequences are shown whole; the others fill their cell
    std::int64_t thumbnailIndex = 0;
    QRect clip;
    // The full cell the picture is centred in; wider than the clip for a layer's last, partial second.
    QRect box;
};

[[nodiscard]] std::vector<ProjectThumbnailCell> projectThumbnailCells(const model::Composition& composition,
    const ProjectThumbnailGeometry& geometry,
    const std::function<std::shared_ptr<const model::ThumbnailProvider>(const model::ComposableElementWrapper&)>&
        provider);

// The picture as PNG data. Thumbnails are fetched element after element on the main queue, each index once; the
// first rejected request rejects the picture. A cell without a picture stays transparent; a project without shown
// layers gives a transparent picture. Fails with CompositionRenderThumbnailException: nilCGImage when the picture
// cannot be made, nilData when PNG cannot be written.
[[nodiscard]] platform::async::Promise<QByteArray> makeProjectThumbnail(
    const model::Composition& composition, double screenScale, ProjectThumbnailSources sources);

} // namespace worker
