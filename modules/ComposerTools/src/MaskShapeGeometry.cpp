#include <ComposerTools/MaskShapeGeometry.hpp>

namespace composer_tools {

std::optional<MaskToolShapeHandle> maskToolShapeHandleFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 7) {
        return std::nullopt;
    }
    return static_cast<MaskToolShapeHandle>(raw);
}

std::array<QPointF, 8> shapeHandlePoints(const QRectF& r)
{
    const double midX = r.left() + r.width() / 2;
    const double midY = r.top() + r.height() / 2;
    return { QPointF(r.left(), r.top()), QPointF(midX, r.top()), QPointF(r.right(), r.top()), QPointF(r.left(), midY),
        QPointF(r.right(), midY), QPointF(r.left(), r.bottom()), QPointF(midX, r.bottom()),
        QPointF(r.right(), r.bottom()) };
}

std::optional<ShapeHandleGrab> grabbedShapeHandle(const QRectF& rect, QPointF touch)
{
    const std::array<QPointF, 8> points = shapeHandlePoints(rect);
    std::size_t nearest = 0;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF d = points[i] - touch;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (i == 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearestDistance > shapeHandleGrabRadiusSquared) {
        return std::nullopt;
    }
    return ShapeHandleGrab { static_cast<MaskToolShapeHandle>(nearest), points[nearest] - touch };
}

QRectF reshapedRect(const QRectF& start, MaskToolShapeHandle handle, QPointF g)
{
    const double minX = start.left();
    const double minY = start.top();
    const double maxX = start.right();
    const double maxY = start.bottom();
    switch (handle) {
    case MaskToolShapeHandle::tl:
        return { g.x(), g.y(), maxX - g.x(), maxY - g.y() };
    case MaskToolShapeHandle::tc:
        return { minX, g.y(), maxX - minX, maxY - g.y() };
    case MaskToolShapeHandle::tr:
        return { minX, g.y(), g.x() - minX, maxY - g.y() };
    case MaskToolShapeHandle::ml:
        return { g.x(), minY, maxX - g.x(), maxY - minY };
    case MaskToolShapeHandle::mr:
        return { minX, minY, g.x() - minX, maxY - minY };
    case MaskToolShapeHandle::bl:
        return { g.x(), minY, maxX - g.x(), g.y() - minY };
    case MaskToolShapeHandle::bc:
        return { minX, minY, maxX - minX, g.y() - minY };
    case MaskToolShapeHandle::br:
        return { minX, minY, g.x() - minX, g.y() - minY };
    }
    return start;
}

} // namespace composer_tools
