#pragma once

#include <platform/geometry/EdgeInsets.hpp>

#include <QPointF>
#include <QRectF>

#include <optional>

namespace common {

// Edges of a rectangle whose width or height may be negative (then counted from the far edge).
double minX(const QRectF& rect);
double maxX(const QRectF& rect);
double minY(const QRectF& rect);
double maxY(const QRectF& rect);

// The rectangle with origin (0, 0) and size (1, 1).
const QRectF& unitRect();

// (x + width / 2, y + height / 2).
QPointF center(const QRectF& rect);

// True when minX ≤ x ≤ maxX and minY ≤ y ≤ maxY: the far edges count as inside.
bool containsInclusive(const QRectF& rect, QPointF point);

// Crop edges are a crop box in unit coordinates measured from the top-left corner: left and right are the
// x positions of the left and right edges, top and bottom the y positions of the top and bottom edges;
// (top 0, left 0, bottom 1, right 1) is the whole rectangle.

// The crop rectangle in a space whose y axis points up (the rectangle's origin is its bottom edge):
// (x + left·W, y + (1 − bottom)·H, (right − left)·W, (bottom − top)·H). Without crop edges, the rectangle.
QRectF applyingNormalizedCrop(const QRectF& rect, const std::optional<platform::geometry::EdgeInsets>& crop);

// The crop rectangle in a space whose y axis points down: (x + left·W, y + top·H, (right − left)·W,
// (bottom − top)·H). Without crop edges, the rectangle.
QRectF applyingNormalizedCropUnflipped(const QRectF& rect, const std::optional<platform::geometry::EdgeInsets>& crop);

} // namespace common
