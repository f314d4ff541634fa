#include <Common/GeometryRects.hpp>

#include <algorithm>

namespace common {

double minX(const QRectF& rect)
{
    return std::min(rect.x(), rect.x() + rect.width());
}

double maxX(const QRectF& rect)
{
    return std::max(rect.x(), rect.x() + rect.width());
}

double minY(const QRectF& rect)
{
    return std::min(rect.y(), rect.y() + rect.height());
}

double maxY(const QRectF& rect)
{
    return std::max(rect.y(), rect.y() + rect.height());
}

const QRectF& unitRect()
{
    static const QRectF rect(0.0, 0.0, 1.0, 1.0);
    return rect;
}

QPointF center(const QRectF& rect)
{
    return { rect.x() + rect.width() / 2.0, rect.y() + rect.height() / 2.0 };
}

bool containsInclusive(const QRectF& rect, QPointF point)
{
    return minX(rect) <= point.x() && point.x() <= maxX(rect) && minY(rect) <= point.y() && point.y() <= maxY(rect);
}

QRectF applyingNormalizedCrop(const QRectF& rect, const std::optional<platform::geometry::EdgeInsets>& crop)
{
    if (!crop) {
        return rect;
    }
    const double width = rect.width();
    const double height = rect.height();
    return { rect.x() + crop->left * width, rect.y() + (1.0 - crop->bottom) * height,
        (crop->right - crop->left) * width, (crop->bottom - crop->top) * height };
}

QRectF applyingNormalizedCropUnflipped(const QRectF& rect, const std::optional<platform::geometry::EdgeInsets>& crop)
{
    if (!crop) {
        return rect;
    }
    const double width = rect.width();
    const double height = rect.height();
    return { rect.x() + crop->left * width, rect.y() + crop->top * height, (crop->right - crop->left) * width,
        (crop->bottom - crop->top) * height };
}

} // namespace common
