#include <platform/geometry/Path.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::geometry {
namespace {

class BoundsAccumulator {
public:
    void add(QPointF point)
    {
        minX_ = std::min(minX_, point.x());
        minY_ = std::min(minY_, point.y());
        maxX_ = std::max(maxX_, point.x());
        maxY_ = std::max(maxY_, point.y());
        empty_ = false;
    }

    QRectF rect() const { return empty_ ? QRectF() : QRectF(QPointF(minX_, minY_), QPointF(maxX_, maxY_)); }

private:
    bool empty_ = true;
    double minX_ = std::numeric_limits<double>::infinity();
    double minY_ = std::numeric_limits<double>::infinity();
    double maxX_ = -std::numeric_limits<double>::infinity();
    double maxY_ = -std::numeric_limits<double>::infinity();
};

// Parameters in (0, 1) where a quad curve's coordinate has an extreme: one axis at a time.
template <typename Add> void quadExtremes(double p0, double p1, double p2, Add&& addParameter)
{
    const double denominator = p0 - 2.0 * p1 + p2;
    if (denominator != 0.0) {
        const double t = (p0 - p1) / denominator;
        if (t > 0.0 && t < 1.0) {
            addParameter(t);
        }
    }
}

// Roots in (0, 1) of the derivative of a cubic curve's coordinate: a t² + b t + c = 0.
template <typename Add> void cubicExtremes(double p0, double p1, double p2, double p3, Add&& addParameter)
{
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    const auto addInside = [&](double t) {
        if (t > 0.0 && t < 1.0) {
            addParameter(t);
        }
    };
    constexpr double epsilon = 1e-12;
    if (std::abs(a) < epsilon) {
        if (std::abs(b) >= epsilon) {
            addInside(-c / b);
        }
        return;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) {
        return;
    }
    const double root = std::sqrt(discriminant);
    addInside((-b + root) / (2.0 * a));
    addInside((-b - root) / (2.0 * a));
}

QPointF quadPoint(QPointF p0, QPointF p1, QPointF p2, double t)
{
    const double u = 1.0 - t;
    return u * u * p0 + 2.0 * u * t * p1 + t * t * p2;
}

QPointF cubicPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

} // namespace

QRectF Path::boundingRect() const
{
    BoundsAccumulator bounds;
    QPointF current;
    QPointF subpathStart;
    for (const PathElement& element : elements_) {
        const auto p = element.points();
        switch (element.kind()) {
        case PathElementKind::move:
            subpathStart = p[0];
            bounds.add(p[0]);
            break;
        case PathElementKind::line:
            bounds.add(p[0]);
            break;
        case PathElementKind::quadCurve: {
            bounds.add(p[1]);
            const auto addAt = [&](double t) { bounds.add(quadPoint(current, p[0], p[1], t)); };
            quadExtremes(current.x(), p[0].x(), p[1].x(), addAt);
            quadExtremes(current.y(), p[0].y(), p[1].y(), addAt);
            break;
        }
        case PathElementKind::cubicCurve: {
            bounds.add(p[2]);
            const auto addAt = [&](double t) { bounds.add(cubicPoint(current, p[0], p[1], p[2], t)); };
            cubicExtremes(current.x(), p[0].x(), p[1].x(), p[2].x(), addAt);
            cubicExtremes(current.y(), p[0].y(), p[1].y(), p[2].y(), addAt);
            break;
        }
        case PathElementKind::close:
            break;
        }
        current = element.endPoint().value_or(subpathStart);
    }
    return bounds.rect();
}

QRectF Path::controlPointRect() const
{
    BoundsAccumulator bounds;
    for (const PathElement& element : elements_) {
        for (const QPointF& point : element.points()) {
            bounds.add(point);
        }
    }
    return bounds.rect();
}

} // namespace platform::geometry
