#include "Drawing/UnitShapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace drawing {

namespace {

constexpr double curveThreshold = 0.01;
const QPointF top(0, -1);

int pointCount(std::int64_t numberOfPoints)
{
    return static_cast<int>(std::clamp(numberOfPoints, minimumShapePointCount, maximumShapePointCount));
}

// The rotation about (0, 0): (x, y) to (x cos a - y sin a, x sin a + y cos a).
QPointF rotated(const QPointF& point, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return { point.x() * c - point.y() * s, point.x() * s + point.y() * c };
}

double step(int n)
{
    return 2 * std::numbers::pi / n;
}

void addRegularPolygon(platform::geometry::Path& path, int n)
{
    for (int k = 1; k < n; ++k) {
        path.lineTo(rotated(top, k * step(n)));
    }
}

void addStar(platform::geometry::Path& path, int n, double innerRadius)
{
    const QPointF inner = innerRadius * (top + rotated(top, step(n))) / 2;
    path.lineTo(inner);
    for (int k = 1; k < n; ++k) {
        path.lineTo(rotated(top, k * step(n)));
        path.lineTo(rotated(inner, k * step(n)));
    }
}

platform::geometry::Path closedAtTop(platform::geometry::Path path)
{
    path.lineTo(top);
    path.close();
    return path;
}

} // namespace

platform::geometry::Path makePolygonUnitPath(std::int64_t numberOfPoints, double innerRadius)
{
    if (!std::isfinite(innerRadius)) {
        return {};
    }
    const int n = pointCount(numberOfPoints);
    platform::geometry::Path path;
    path.moveTo(top);
    if (innerRadius == 1.0) {
        addRegularPolygon(path, n);
    } else {
        addStar(path, n, innerRadius);
    }
    return closedAtTop(std::move(path));
}

platform::geometry::Path makeFlowerUnitPath(
    std::int64_t numberOfPoints, double innerRadius, double innerCurve, double outerCurve)
{
    if (!std::isfinite(innerRadius) || !std::isfinite(innerCurve) || !std::isfinite(outerCurve)) {
        return {};
    }
    if (innerRadius == 1.0 || !(outerCurve > curveThreshold || innerCurve > curveThreshold)) {
        return makePolygonUnitPath(numberOfPoints, innerRadius);
    }
    const int n = pointCount(numberOfPoints);
    const double h = std::numbers::pi / n;
    const double s = std::sin(h);
    const double c = std::cos(h);
    const double r = innerRadius;
    // The first petal, between the outer vertices (-s, -c) and (s, -c), before it is turned onto (0, -1).
    const double outerY = -c + outerCurve * (c - 1 / c);
    std::array<QPointF, 6> petal {
        QPointF(-(1 - outerCurve) * s, outerY), // A1
        QPointF(-s * r * innerCurve, -c * r), // A2
        QPointF(0, -c * r), // A3
        QPointF(s * r * innerCurve, -c * r), // B1
        QPointF((1 - outerCurve) * s, outerY), // B2
        QPointF(s, -c), // B3
    };
    for (auto& point : petal) {
        point = rotated(point, h);
    }
    platform::geometry::Path path;
    path.moveTo(top);
    for (int k = 0; k < n; ++k) {
        std::array<QPointF, 6> p;
        std::transform(petal.begin(), petal.end(), p.begin(),
            [&](const QPointF& point) { return k == 0 ? point : rotated(point, k * step(n)); });
        path.cubicTo(p[0], p[1], p[2]);
        // The last petal ends exactly where the path began.
        path.cubicTo(p[3], p[4], k == n - 1 ? top : p[5]);
    }
    path.close();
    return path;
}

} // namespace drawing
