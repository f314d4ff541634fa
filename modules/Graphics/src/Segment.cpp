#include <Graphics/Segment.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include <QString>

namespace graphics {

namespace {
constexpr double zeroTolerance = Numerical::zeroTolerance;
constexpr double endMargin = Numerical::endMargin;

bool isNearZero(const Point& v)
{
    return std::abs(v.x) <= zeroTolerance && std::abs(v.y) <= zeroTolerance;
}
} // namespace

Segment::Segment(Private, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
    : x0(x0)
    , y0(y0)
    , x1(x1)
    , y1(y1)
    , x2(x2)
    , y2(y2)
    , x3(x3)
    , y3(y3)
{
}

std::shared_ptr<Segment> Segment::make(
    double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    return std::make_shared<Segment>(Private {}, x0, y0, x1, y1, x2, y2, x3, y3);
}

std::shared_ptr<Segment> Segment::make(const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    return make(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

std::shared_ptr<Segment> Segment::make(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    return make(p0.x(), p0.y(), p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y());
}

std::shared_ptr<Segment> Segment::makeLine(const Point& from, const Point& to)
{
    return make(from, from, to, to);
}

std::shared_ptr<Segment> Segment::copy() const
{
    return make(x0, y0, x1, y1, x2, y2, x3, y3);
}

std::array<double, 8> Segment::coefficients() const
{
    const double cx = 3.0 * (x1 - x0);
    const double cy = 3.0 * (y1 - y0);
    const double bx = 3.0 * (x2 - x1) - cx;
    const double by = 3.0 * (y2 - y1) - cy;
    return { x3 - x0 - cx - bx, y3 - y0 - cy - by, bx, by, cx, cy, x0, y0 };
}

// A handle within 1e-12 of its end point counts as that end point.
Point Segment::handleResetP1() const
{
    return isNearZero(p1() - p0()) ? p0() : p1();
}
Point Segment::handleResetP2() const
{
    return isNearZero(p2() - p3()) ? p3() : p2();
}

std::optional<Point> Segment::evaluate(EvaluationKind kind, double t, bool normalized) const
{
    if (!(t >= 0.0 && t <= 1.0)) {
        return std::nullopt;
    }
    const Point q0 = p0();
    const Point q1 = handleResetP1();
    const Point q2 = handleResetP2();
    const Point q3 = p3();
    const Point c = 3.0 * (q1 - q0);
    const Point b = 3.0 * (q2 - q1) - c;
    const Point a = q3 - q0 - c - b;
    if (kind == EvaluationKind::point) {
        if (t == 0.0) {
            return q0;
        }
        if (t == 1.0) {
            return q3;
        }
        return q0 + ((a * t + b) * t + c) * t;
    }
    const bool atStart = t < endMargin;
    const bool atEnd = t > 1.0 - endMargin;
    Point d = atStart ? c : (atEnd ? 3.0 * (q3 - q2) : (3.0 * a * t + 2.0 * b) * t + c);
    if (normalized) {
        if (d.x == 0.0 && d.y == 0.0 && (atStart || atEnd)) {
            d = q2 - q1;
        }
        const double len = d.length();
        if (len != 0.0) {
            d = d / len;
        }
    }
    switch (kind) {
    case EvaluationKind::tangent:
        return d;
    case EvaluationKind::normal:
        return Point { d.y, -d.x };
    case EvaluationKind::curvature: {
        const double denominator = std::pow(d.x * d.x + d.y * d.y, 1.5);
        const double k = denominator == 0.0
            ? 0.0
            : ((2.0 * b.y + 6.0 * a.y * t) * d.x - (2.0 * b.x + 6.0 * a.x * t) * d.y) / denominator;
        return Point { k, 0.0 };
    }
    case EvaluationKind::point:
        break;
    }
    return std::nullopt;
}

std::optional<double> Segment::curvature(double t) const
{
    if (const auto value = evaluate(EvaluationKind::curvature, t, false)) {
        return value->x;
    }
    return std::nullopt;
}

std::pair<std::shared_ptr<Segment>, std::shared_ptr<Segment>> Segment::split(double t) const
{
    const auto lerp = [t](const Point& a, const Point& b) { return (1.0 - t) * a + t * b; };
    const Point p01 = lerp(p0(), p1());
    const Point p12 = lerp(p1(), p2());
    const Point p23 = lerp(p2(), p3());
    const Point p012 = lerp(p01, p12);
    const Point p123 = lerp(p12, p23);
    const Point q = lerp(p012, p123);
    return { make(p0(), p01, p012, q), make(q, p123, p23, p3()) };
}

std::shared_ptr<Segment> Segment::part(double t1, double t2)
{
    const double lo = std::min(t1, t2);
    const double hi = std::max(t1, t2);
    std::shared_ptr<Segment> result;
    if (lo > 0.0) {
        result = split(lo).second;
        if (hi < 1.0) {
            result = result->split((hi - lo) / (1.0 - lo)).first;
        }
    } else if (hi < 1.0) {
        result = split(hi).first;
    } else {
        result = self();
    }
    if (t1 > t2) {
        return make(result->p3(), result->p2(), result->p1(), result->p0());
    }
    return result;
}

BoundingBox Segment::hullBox() const
{
    return { std::min({ x0, x1, x2, x3 }), std::min({ y0, y1, y2, y3 }), std::max({ x0, x1, x2, x3 }),
        std::max({ y0, y1, y2, y3 }) };
}

const BoundingBox& Segment::boundingBox() const
{
    if (!boundingBox_) {
        boundingBox_ = cubicBoundingBox(p0(), p1(), p2(), p3());
    }
    return *boundingBox_;
}

BoundingBox cubicBoundingBox(const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    const double ends[2][2] = { { p0.x, p3.x }, { p0.y, p3.y } };
    const double controls[2][2] = { { p1.x, p2.x }, { p1.y, p2.y } };
    double low[2];
    double high[2];
    for (int axis = 0; axis < 2; ++axis) {
        const double x0 = ends[axis][0];
        const double x1 = controls[axis][0];
        const double x2 = controls[axis][1];
        const double x3 = ends[axis][1];
        const double c = 3.0 * (x1 - x0);
        const double b = 3.0 * (x2 - x1) - c;
        const double a = x3 - x0 - c - b;
        const double d = x0;
        // The ends, then the extremes inside; bounds of every element are recomputed on each edit.
        low[axis] = std::min(d, ((a + b) + c) + d);
        high[axis] = std::max(d, ((a + b) + c) + d);
        // Controls between the ends keep the curve between them (it lies in their hull): no extreme to look for,
        // which spares straight segments, the most common kind, the root finding.
        const double lowEnd = std::min(x0, x3);
        const double highEnd = std::max(x0, x3);
        if (x1 >= lowEnd && x1 <= highEnd && x2 >= lowEnd && x2 <= highEnd) {
            continue;
        }
        for (const double t : Numerical::quadraticRoots(3.0 * a, 2.0 * b, c)) {
            if (t >= 0.0 && t <= 1.0) {
                const double value = ((a * t + b) * t + c) * t + d;
                low[axis] = std::min(low[axis], value);
                high[axis] = std::max(high[axis], value);
            }
        }
    }
    return BoundingBox { low[0], low[1], high[0], high[1] };
}

double Segment::areaTerm() const
{
    return 3.0 / 20.0
        * (y3 * (x2 + x0 / 3.0) - x3 * (y2 + y0 / 3.0) + y1 * (x0 - x2) - x1 * (y0 - y2) + (y3 - y0) * (x1 + x2)
            - (x3 - x0) * (y1 + y2));
}

bool Segment::isStraight() const
{
    const Point h1 = p1() - p0();
    const Point h2 = p2() - p3();
    const Point v = p3() - p0();
    if (isNearZero(h1) && isNearZero(h2)) {
        return true;
    }
    if (isNearZero(v)) {
        return false;
    }
    if (Line::distance(p1(), p0(), v) >= Numerical::pointTolerance
        || Line::distance(p2(), p0(), v) >= Numerical::pointTolerance) {
        return false;
    }
    const double vv = v.dot(v);
    const double s1 = h1.dot(v) / vv;
    const double s2 = h2.dot(v) / vv;
    return s1 >= 0.0 && s1 <= 1.0 && s2 >= -1.0 && s2 <= 0.0;
}

std::string Segment::description() const
{
    return QString::asprintf(
        "SEGMENT: [%3.2f, %3.2f], [%3.2f, %3.2f], [%3.2f, %3.2f], [%3.2f, %3.2f]", x0, y0, x1, y1, x2, y2, x3, y3)
        .toStdString();
}

} // namespace graphics
