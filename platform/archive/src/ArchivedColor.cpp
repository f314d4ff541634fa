#include <platform/archive/ArchivedColor.hpp>

#include <QFloat16>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::archive {

namespace {

// The largest finite 16-bit float, the limit of a QColor's extended-range components.
constexpr double largestExtendedComponent = 65504.0;

} // namespace

ArchivedColor ArchivedColor::fromQColor(const QColor& color)
{
    if (!color.isValid()) {
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        return { none, none, none, none };
    }
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    color.getRgbF(&red, &green, &blue, &alpha);
    return { red, green, blue, alpha };
}

QColor ArchivedColor::toQColor() const
{
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue) || !std::isfinite(alpha)) {
        return {};
    }
    float components[3] {};
    bool extended = false;
    const double values[3] { red, green, blue };
    for (int i = 0; i < 3; ++i) {
        components[i] = static_cast<float>(std::clamp(values[i], -largestExtendedComponent, largestExtendedComponent));
        // Decided on the value the extended form would keep, so that a component that rounds into range reads
        // back in the same form after it is written.
        const float kept = static_cast<float>(qfloat16(components[i]));
        extended = extended || kept < 0.0f || kept > 1.0f;
    }
    if (!extended) {
        for (float& component : components) {
            component = std::clamp(component, 0.0f, 1.0f);
        }
    }
    return QColor::fromRgbF(
        components[0], components[1], components[2], static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

} // namespace platform::archive
