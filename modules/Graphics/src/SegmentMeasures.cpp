#include <Graphics/CalibratedPath.hpp>
#include <Graphics/Segment.hpp>

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

// Gauss-Legendre points for a parameter span: 32 per unit, 2 to 16.
int integrationPoints(double from, double to)
{
    const int n = static_cast<int>(std::ceil(std::abs(to - from) * 32.0));
    return std::clamp(n < 3 ? 2 : n, 2, 16);
}

constexpr double rotationTolerance = 1e-4;

} // namespace

double Segment::speed(double t) const
{
    const double ax = 9.0 * (x1 - x2) + 3.0 * (x3 - x0);
    const double ay = 9.0 * (y1 - y2) + 3.0 * (y3 - y0);
    const double bx = 6.0 * (x0 + x2) - 12.0 * x1;
    const double by = 6.0 * (y0 + y2) - 12.0 * y1;
    const double cx = 3.0 * (x1 - x0);
    const double cy = 3.0 * (y1 - y0);
    const double dx = (ax * t + bx) * t + cx;
    const double dy = (ay * t + by) * t + cy;
    return std::sqrt(dx * dx + dy * dy);
}

std::function<double(double)> Segment::lengthIntegrand() const
{
    return
        [segment = std::static_pointer_cast<const Segment>(shared_from_this())](double t) { return segment->speed(t); };
}

double Segment::length(double from, double to, const std::function<double(double)>& integrand) const
{
    if (isStraight()) {
        std::shared_ptr<Segment> piece = copy();
        if (to < 1.0) {
            piece = piece->split(to).first;
            from /= to;
        }
        if (from > 0.0) {
            piece = piece->split(from).second;
        }
        return Point::distance(piece->p0(), piece->p3());
    }
    const int points = integrationPoints(from, to);
    if (integrand) {
        return Numerical::integrate(integrand, from, to, points);
    }
    return Numerical::integrate([this](double t) { return speed(t); }, from, to, points);
}

double Segment::length() const
{
    if (!length_) {
        length_ = length(0.0, 1.0);
    }
    return *length_;
}

const std::vector<double>& Segment::lengthLUT() const
{
    if (!lengthLUT_) {
        lengthLUT_ = isStraight() ? std::vector<double> { 0.0, 1.0 }
                                  : BezierSegment::fromControlPoints(p0(), p1(), p2(), p3()).lengthLUT;
    }
    return *lengthLUT_;
}

std::optional<double> Segment::parameterAtLength(double length, std::optional<double> from) const
{
    const double start = from.value_or(length < 0.0 ? 1.0 : 0.0);
    if (length == 0.0) {
        return start;
    }
    const bool forward = length > 0.0;
    const double lo = forward ? start : 0.0;
    const double hi = forward ? 1.0 : start;
    const double rangeLength = this->length(lo, hi);
    const double difference = std::abs(length) - rangeLength;
    if (std::abs(difference) < Numerical::zeroTolerance) {
        return forward ? 1.0 : 0.0;
    }
    if (difference > Numerical::zeroTolerance) {
        return std::nullopt;
    }
    // The signed length from the start, accumulated from one evaluated parameter to the next.
    double accumulated = 0.0;
    double previous = start;
    const auto offset = [&](double t) {
        accumulated
            += Numerical::integrate([this](double u) { return speed(u); }, previous, t, integrationPoints(previous, t));
        previous = t;
        return accumulated - length;
    };
    return Numerical::newtonRoot(
        offset, [this](double t) { return speed(t); }, start + length / rangeLength, lo, hi, 32,
        Numerical::zeroTolerance);
}

std::optional<Point> Segment::pointAtLength(double length) const
{
    if (const auto t = parameterAtLength(length)) {
        return point(*t);
    }
    return std::nullopt;
}

std::optional<double> Segment::parameterOf(const Point& p) const
{
    if (p.isClose(p0(), Numerical::zeroTolerance)) {
        return 0.0;
    }
    if (p.isClose(p3(), Numerical::zeroTolerance)) {
        return 1.0;
    }
    for (const Axis axis : { Axis::x, Axis::y }) {
        for (const double t : roots(axis, p.value(axis), RootRange { 0.0, 1.0 })) {
            if (t >= 0.0 && t <= 1.0) {
                const auto onCurve = point(t);
                if (onCurve && onCurve->isClose(p, Numerical::pointTolerance)) {
                    return t;
                }
            }
        }
    }
    if (p.isClose(p0(), Numerical::pointTolerance)) {
        return 0.0;
    }
    if (p.isClose(p3(), Numerical::pointTolerance)) {
        return 1.0;
    }
    return std::nullopt;
}

std::vector<double> Segment::roots(Axis axis, double value, RootRange range) const
{
    const double c0 = p0().value(axis);
    const double c1 = p1().value(axis);
    const double c2 = p2().value(axis);
    const double c3 = p3().value(axis);
    if ((value > c0 && value > c1 && value > c2 && value > c3)
        || (value < c0 && value < c1 && value < c2 && value < c3)) {
        return {};
    }
    const auto coefficient = coefficients();
    const int offset = axis == Axis::x ? 0 : 1;
    return Numerical::cubicRoots(
        coefficient[offset], coefficient[2 + offset], coefficient[4 + offset], coefficient[6 + offset] - value, range);
}

BezierCanonicalType Segment::canonicalType() const
{
    if (canonicalType_) {
        return *canonicalType_;
    }
    const auto classify = [this]() {
        const double angle = std::atan2(y3 - y0, x3 - x0);
        const double sine = std::sin(angle);
        const double cosine = std::cos(angle);
        const auto rotatedY = [&](const Point& p) { return -sine * (p.x - x0) + cosine * (p.y - y0); };
        if (std::abs(rotatedY(p1())) < rotationTolerance && std::abs(rotatedY(p2())) < rotationTolerance) {
            return BezierCanonicalType::linear;
        }
        std::array<Point, 4> q { p0(), p1(), p2(), p3() };
        const auto turn = [&q]() {
            for (Point& p : q) {
                p = Point { -p.y, p.x };
            }
        };
        if (y0 == y1) {
            if (x0 != x1) {
                turn();
            } else {
                std::reverse(q.begin(), q.end());
                if (q[0].y == q[1].y) {
                    turn();
                }
            }
        }
        const Point a = q[1] - q[0];
        const Point b = q[2] - q[0];
        const Point c = q[3] - q[0];
        const double e = c.y / a.y;
        const double d = b.y / a.y;
        const double x = (c.x - e * a.x) / (b.x - d * a.x);
        const double y = e + (1.0 - d) * x;
        if (std::isnan(y) || y > 1.0) {
            return BezierCanonicalType::singleInflection;
        }
        if (x > 1.0) {
            return BezierCanonicalType::noInflection;
        }
        const double f = (x * (2.0 - x) + 3.0) / 4.0;
        if (y > f) {
            return BezierCanonicalType::doubleInflection;
        }
        if (y == f) {
            return BezierCanonicalType::cusp;
        }
        if (y < f && x >= 0.0) {
            const double g = (std::sqrt(3.0 * x * (4.0 - x)) - x) / 2.0;
            if (y > g) {
                return BezierCanonicalType::loop;
            }
            if (y < g) {
                return BezierCanonicalType::noInflection;
            }
            return x == 0.0 ? BezierCanonicalType::loopAt0And1 : BezierCanonicalType::loopAt1;
        }
        if (y < f && x < 0.0) {
            const double h = x * (3.0 - x) / 3.0;
            if (y > h) {
                return BezierCanonicalType::loop;
            }
            if (y < h) {
                return BezierCanonicalType::noInflection;
            }
            return BezierCanonicalType::loopAt0;
        }
        return BezierCanonicalType::noInflection;
    };
    canonicalType_ = classify();
    return *canonicalType_;
}

} // namespace graphics
