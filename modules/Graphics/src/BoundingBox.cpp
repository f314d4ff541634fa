#include <Graphics/BoundingBox.hpp>

#include <algorithm>
#include <array>

namespace graphics {

BoundingBox BoundingBox::united(const BoundingBox& other) const
{
    if (isEmpty()) {
        return other;
    }
    if (other.isEmpty()) {
        return *this;
    }
    return { std::min(minX, other.minX), std::min(minY, other.minY), std::max(maxX, other.maxX),
        std::max(maxY, other.maxY) };
}

BoundingBox BoundingBox::insetBy(double dx, double dy) const
{
    const double x0 = minX + dx;
    const double x1 = maxX - dx;
    const double y0 = minY + dy;
    const double y1 = maxY - dy;
    return { std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1) };
}

BoundingBox BoundingBox::applying(const QTransform& transform) const
{
    const std::array<QPointF, 4> corners { transform.map(QPointF(minX, minY)), transform.map(QPointF(maxX, minY)),
        transform.map(QPointF(maxX, maxY)), transform.map(QPointF(minX, maxY)) };
    BoundingBox box;
    for (const QPointF& corner : corners) {
        box.minX = std::min(box.minX, corner.x());
        box.minY = std::min(box.minY, corner.y());
        box.maxX = std::max(box.maxX, corner.x());
        box.maxY = std::max(box.maxY, corner.y());
    }
    return box;
}

} // namespace graphics
