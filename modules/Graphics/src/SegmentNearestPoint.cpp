#include <Graphics/Segment.hpp>

#include <cmath>

namespace graphics {

SegmentNearestPointResult Segment::nearestPoint(const Point& p) const
{
    if (isStraight()) {
        const Point chord = p3() - p0();
        double t = (p - p0()).dot(chord) / chord.dot(chord);
        if (std::isnan(t) || t < 0.0) {
            t = 0.0;
        } else if (t > 1.0) {
            t = 1.0;
        }
        const Point nearest = p0() + t * chord;
        return { t, nearest, Point::distance(p, nearest) };
    }
    SegmentNearestPointResult best = Point::distance(p, p3()) < Point::distance(p, p0())
        ? SegmentNearestPointResult { 1.0, p3(), Point::distance(p, p3()) }
        : SegmentNearestPointResult { 0.0, p0(), Point::distance(p, p0()) };
    const auto k = coefficients();
    const Point b1 { k[4], k[5] };
    const Point b2 { k[2], k[3] };
    const Point b3 { k[0], k[1] };
    const Point q = p0() - p;
    // (B(t) - P) . B'(t) = 0 at the interior extremes of the squared distance.
    const std::vector<double> coefficients { 3.0 * b3.dot(b3), 5.0 * b2.dot(b3), 2.0 * (b2.dot(b2) + 2.0 * b1.dot(b3)),
        3.0 * (b1.dot(b2) + q.dot(b3)), 2.0 * q.dot(b2) + b1.dot(b1), q.dot(b1) };
    for (const double t : Numerical::polynomialRoots(coefficients, RootRange { 0.0, 1.0 })) {
        if (!std::isfinite(t) || t <= 0.0 || t >= 1.0) {
            continue;
        }
        const Point onCurve = p0() + ((b3 * t + b2) * t + b1) * t;
        const double distance = Point::distance(p, onCurve);
        if (distance < best.distance) {
            best = { t, onCurve, distance };
        }
    }
    return best;
}

} // namespace graphics
