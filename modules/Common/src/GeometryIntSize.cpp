#include <Common/GeometryIntSize.hpp>

#include <cmath>
#include <stdexcept>

namespace common {
namespace {

std::int64_t roundedDimension(double value)
{
    // 2^63 is exactly representable; every double below it in magnitude rounds into range.
    constexpr double limit = 9223372036854775808.0;
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded >= limit || rounded < -limit) {
        throw std::domain_error("IntSize: a dimension is not finite or does not fit a 64-bit integer");
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace

IntSize::IntSize(const QSizeF& size)
    : width(roundedDimension(size.width()))
    , height(roundedDimension(size.height()))
{
}

QSizeF IntSize::toSizeF() const
{
    return { static_cast<double>(width), static_cast<double>(height) };
}

} // namespace common
