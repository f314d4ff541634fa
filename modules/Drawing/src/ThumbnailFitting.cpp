#include "Drawing/ThumbnailFitting.hpp"

#include <CoreDataModel/CodedAttributes.hpp>

#include <algorithm>
#include <cmath>

namespace drawing {

std::optional<QTransform> fittingTransform(const QRectF& bounds, const QRectF& box)
{
    const double w = bounds.width();
    const double h = bounds.height();
    if (core_data_model::coded::isNullRect(bounds) || !std::isfinite(bounds.x()) || !std::isfinite(bounds.y())
        || !std::isfinite(w) || !std::isfinite(h)) {
        return std::nullopt;
    }
    const double k = std::min(box.width() / w, box.height() / h);
    if (!std::isfinite(k) || !(k > 0)) {
        return std::nullopt;
    }
    // Applied left to right: to the origin, scaled, then centred in the box.
    return QTransform::fromTranslate(-bounds.x(), -bounds.y()) * QTransform::fromScale(k, k)
        * QTransform::fromTranslate(box.x() + (box.width() - w * k) / 2, box.y() + (box.height() - h * k) / 2);
}

} // namespace drawing
