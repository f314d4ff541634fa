#include "CubicFlatness.hpp"

#include <algorithm>
#include <cmath>

namespace graphics::detail {

namespace {
constexpr double coefficientTolerance = 1e-6;
}

double cubicFlatness(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double kx = ax + bx + cx;
    const double ky = ay + by + cy;
    const double chord = std::sqrt(kx * kx + ky * ky);
    if (chord == 0.0) {
        return 0.0;
    }
    // Distances of the coefficient vectors from the chord line.
    const double nx = -ky / chord;
    const double ny = kx / chord;
    const double a = nx * ax + ny * ay;
    const double b = nx * bx + ny * by;
    const double c = nx * cx + ny * cy;
    const auto distance = [&](double t) { return std::abs(((a * t + b) * t + c) * t); };
    const auto inRange = [](double t) { return t >= 0.0 && t <= 1.0; };
    if (std::abs(a) > coefficientTolerance) {
        const double discriminant = 4.0 * b * b - 12.0 * a * c;
        if (discriminant < 0.0) {
            return 0.0;
        }
        const double root = std::sqrt(discriminant);
        double flatness = 0.0;
        for (const double t : { (2.0 * b - root) / (-6.0 * a), (2.0 * b + root) / (-6.0 * a) }) {
            if (inRange(t)) {
                flatness = std::max(flatness, distance(t));
            }
        }
        return flatness;
    }
    if (std::abs(b) > coefficientTolerance) {
        const double t = c / (-2.0 * b);
        return inRange(t) ? distance(t) : 0.0;
    }
    return 0.0;
}

} // namespace graphics::detail
