#include "UIBezierPathConvertBezier3.hpp"
#include <Graphics/StrokeFitting.hpp>
#include <Graphics/ZQGraphicsBezier3.hpp>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace graphics {

namespace {

constexpr double trimSquaredDistance = 250.0;
constexpr double densifyStep = 0.25;
constexpr double fitTolerance = 36.0;

double squaredDistance(const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    return d.x() * d.x() + d.y() * d.y();
}

std::vector<QPointF> strokePoints(const platform::geometry::Path& stroke)
{
    std::vector<QPointF> points;
    for (const auto& element : stroke.elements()) {
        if (element.kind() != platform::geometry::PathElementKind::close) {
            points.push_back(element.points().front());
        }
    }
    return points;
}

void trimEnds(std::vector<QPointF>& points)
{
    while (points.size() >= 2 && squaredDistance(points[0], points[1]) < trimSquaredDistance) {
        points.erase(points.begin() + 1);
    }
    while (points.size() >= 2 && squaredDistance(points[points.size() - 2], points.back()) < trimSquaredDistance) {
        points.erase(points.end() - 2);
    }
}

std::optional<std::vector<QPointF>> densified(const std::vector<QPointF>& points)
{
    std::vector<QPointF> result { points.front() };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF p = points[i - 1];
        const QPointF q = points[i];
        const double steps = std::floor(std::sqrt(squaredDistance(p, q)) * densifyStep);
        if (!std::isfinite(steps) || steps + static_cast<double>(result.size()) > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        const auto k = static_cast<int>(steps);
        for (int j = 1; j <= k; ++j) {
            result.push_back(p + (q - p) * (static_cast<double>(j) / (k + 1)));
        }
        result.push_back(q);
    }
    return result;
}

bool isNearZero(double value)
{
    return value > -0.0001 && value < 0.0001;
}

} // namespace

platform::geometry::Path fittedPath(const platform::geometry::Path& stroke)
{
    platform::geometry::Path result;
    std::vector<QPointF> points = strokePoints(stroke);
    if (points.empty()) {
        return result;
    }
    if (points.size() == 1) {
        result.moveTo(points[0]);
        result.lineTo(points[0]);
        return result;
    }
    trimEnds(points);
    const auto samples = densified(points);
    if (!samples) {
        return result; // non-finite or absurdly long strokes cannot be fitted
    }
    if (samples->size() == 1) {
        // A stroke trimmed to one point stays a dot.
        result.moveTo(samples->front());
        result.lineTo(samples->front());
        return result;
    }
    const ZQGraphicsBezier3 fit(*samples, fitTolerance);
    const auto& fitted = fit.points();
    if (fitted.empty()) {
        return result;
    }
    result.moveTo(fitted[0]);
    for (std::size_t i = 1; i + 2 < fitted.size(); i += 3) {
        const QPointF s = fitted[i - 1];
        const QPointF c1 = fitted[i];
        const QPointF c2 = fitted[i + 1];
        const QPointF end = fitted[i + 2];
        const QPointF c = 3.0 * (c1 - s);
        const QPointF b = 3.0 * (c2 - c1) - c;
        const QPointF a = end - s - c - b;
        if (isNearZero(a.x()) && isNearZero(a.y()) && isNearZero(b.x()) && isNearZero(b.y())) {
            result.lineTo(end);
        } else {
            result.cubicTo(c1, c2, end);
        }
    }
    return result;
}

ElementPoints elementPoints(const platform::geometry::Path& path)
{
    using platform::geometry::PathElementKind;
    ElementPoints result;
    QPointF current;
    for (const auto& element : path.elements()) {
        const auto points = element.points();
        switch (element.kind()) {
        case PathElementKind::move:
            current = points[0];
            result.points.push_back(current);
            break;
        case PathElementKind::line:
            current = points[0];
            result.points.push_back(current);
            result.elementEnds.push_back(static_cast<int>(result.points.size()));
            break;
        case PathElementKind::cubicCurve: {
            auto curve = UIBezierPathConvertBezier3::fromControlPoints(Point::fromQPointF(current),
                Point::fromQPointF(points[0]), Point::fromQPointF(points[1]), Point::fromQPointF(points[2]));
            curve->subdivide();
            for (const UIBezierPathConvertBezier3* piece = curve.get(); piece; piece = piece->nextBez3()) {
                result.points.push_back(piece->endPoint().toQPointF());
            }
            current = points[2];
            result.elementEnds.push_back(static_cast<int>(result.points.size()));
            break;
        }
        case PathElementKind::quadCurve:
        case PathElementKind::close:
            break;
        }
    }
    return result;
}

} // namespace graphics
