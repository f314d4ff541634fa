#include <Common/GeometryAngles.hpp>

#include <cmath>
#include <numbers>

namespace common {

double closestEquivalentAngle(double reference, double angle)
{
    constexpr double turn = 2.0 * std::numbers::pi;
    const double reduced = std::fmod(angle, turn);
    const double difference = reference - reduced;
    const double turns = std::trunc(difference / turn);
    const double near = turn * turns;
    const double far = difference >= 0 ? turn * (turns + 1) : turn * (turns - 1);
    return std::abs(near - difference) <= std::abs(far - difference) ? reduced + near : reduced + far;
}

double easeInOut(double t)
{
    const double squared = t * t;
    const double rest = 1.0 - t;
    return squared / (squared + rest * rest);
}

} // namespace common
