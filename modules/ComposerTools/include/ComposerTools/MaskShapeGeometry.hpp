#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>
#include <optional>

namespace composer_tools {

// The eight handles of an editable mask shape: top, middle and bottom rows; left, centre and right columns.
enum class MaskToolShapeHandle : std::int64_t { tl = 0, tc = 1, tr = 2, ml = 3, mr = 4, bl = 5, bc = 6, br = 7 };

// None for anything but 0 to 7.
std::optional<MaskToolShapeHandle> maskToolShapeHandleFromRawValue(std::int64_t raw);

inline constexpr double shapeHandleGrabRadiusSquared = 400;
inline constexpr double shapeHandleSide = 8;

// The handles' points of a rectangle, in handle order.
std::array<QPointF, 8> shapeHandlePoints(const QRectF& rect);

struct ShapeHandleGrab {
    MaskToolShapeHandle handle;
    // The handle's point minus the touch.
    QPointF offset;
};

// The handle nearest to the touch, the first in handle order on ties, when it is within 20 points.
std::optional<ShapeHandleGrab> grabbedShapeHandle(const QRectF& rect, QPointF touch);

// The rectangle with one handle moved to `to`, its opposite edges fixed; a side may turn negative (the shape flips
// once the rectangle is standardised).
QRectF reshapedRect(const QRectF& start, MaskToolShapeHandle handle, QPointF to);

} // namespace composer_tools
