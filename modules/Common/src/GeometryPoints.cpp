#include <Common/GeometryPoints.hpp>

#include <Common/GeometryRects.hpp>

#include <platform/geometry/ValueHash.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {

const QPointF& infinityPoint()
{
    static const QPointF point(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    return point;
}

bool isInfinity(QPointF point)
{
    return point.x() == std::numeric_limits<double>::infinity() && point.y() == std::numeric_limits<double>::infinity();
}

QPointF vectorBetween(QPointF from, QPointF to)
{
    return to - from;
}

QPointF componentProduct(QPointF p, QPointF q)
{
    return { p.x() * q.x(), p.y() * q.y() };
}

double dot(QPointF p, QPointF q)
{
    return p.x() * q.x() + p.y() * q.y();
}

double magnitude(QPointF point)
{
    return std::sqrt(magnitudeSquared(point));
}

double magnitudeSquared(QPointF point)
{
    return point.x() * point.x() + point.y() * point.y();
}

double distance(QPointF p, QPointF q)
{
    return magnitude(q - p);
}

double squaredDistance(QPointF p, QPointF q)
{
    return magnitudeSquared(q - p);
}

QPointF normalized(QPointF point)
{
    const double length = magnitude(point);
    if (length == 0.0) {
        return { 0.0, 0.0 };
    }
    return { point.x() / length, point.y() / length };
}

QPointF clamped(QPointF point, const QRectF& rect)
{
    // min/max rather than std::clamp, which has no defined result for a NaN bound.
    return { std::min(std::max(point.x(), minX(rect)), maxX(rect)),
        std::min(std::max(point.y(), minY(rect)), maxY(rect)) };
}

double distanceToSegment(QPointF point, QPointF a, QPointF b)
{
    const QPointF segment = b - a;
    if (platform::geometry::exactlyEqual(a, b)) {
        return distance(point, a);
    }
    const double t = dot(segment, point - a) / magnitudeSquared(segment);
    if (t < 0.0) {
        return distance(point, a);
    }
    if (t > 1.0) {
        return distance(point, b);
    }
    return distance(point, a + t * segment);
}

} // namespace common
