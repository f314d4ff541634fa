#pragma once

#include <QRectF>
#include <QTransform>

#include <optional>

namespace drawing {

// The transform that scales the bounds uniformly to fit the box and centres them in it; nothing for null or
// non-finite bounds, bounds without width and height, or a box too small to hold anything.
[[nodiscard]] std::optional<QTransform> fittingTransform(const QRectF& bounds, const QRectF& box);

} // namespace drawing
