#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace tutorial_view {

// How a page's asset frame zooms onto the crop rectangle: a translation, then a scale, both about the frame's
// centre. The asset is fitted into the frame by the axis that fits it; the crop's centre lands on the frame's
// centre and its extent along that axis fills the frame.
struct CropTransform {
    double scale = 1;
    QPointF translation;

    // Identity without a crop rectangle.
    [[nodiscard]] static CropTransform make(
        const QSizeF& frame, const QSizeF& assetSize, const std::optional<QRectF>& cropRect);

    // The same as a transform of the frame's own coordinates.
    [[nodiscard]] QTransform about(const QSizeF& frame) const;
};

} // namespace tutorial_view
