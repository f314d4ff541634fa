#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace worker {

// The picture of an offscreen thumbnail: the whole of the bounds at their aspect, as large as needed to cover the
// requested pixel size on both axes but never more pixels than the bounds have canvas units, and the transform
// that maps the bounds onto the clip square (y flipped).
struct ThumbnailFit {
    int width = 0;
    int height = 0;
    QTransform transform;
};

// None for bounds without area, which give no picture.
[[nodiscard]] std::optional<ThumbnailFit> thumbnailFit(const QRectF& bounds, const QSizeF& size);

} // namespace worker
