#include <Common/ColorConversions.hpp>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

std::uint8_t byteOf(double value)
{
    const double rounded = std::round(value * 255.0);
    if (!(rounded > 0)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(rounded, 255.0));
}

double clampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

RGBA rgba(const QColor& color)
{
    if (!color.isValid()) {
        return {};
    }
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    color.getRgbF(&red, &green, &blue, &alpha);
    return { red, green, blue, alpha };
}

RGBA rgbaComponents(QColor color)
{
    return rgba(color);
}

HSBA hsba(const QColor& color)
{
    if (!color.isValid()) {
        return {};
    }
    const RGBA c = rgba(color);
    const double maximum = std::max({ c.red, c.green, c.blue });
    const double minimum = std::min({ c.red, c.green, c.blue });
    const double chroma = maximum - minimum;
    HSBA result { 0, 0, maximum, c.alpha };
    if (maximum > 0) {
        result.saturation = chroma / maximum;
    }
    if (chroma > 0) {
        double sector = 0;
        if (maximum == c.red) {
            sector = std::fmod((c.green - c.blue) / chroma + 6.0, 6.0);
        } else if (maximum == c.green) {
            sector = (c.blue - c.red) / chroma + 2.0;
        } else {
            sector = (c.red - c.green) / chroma + 4.0;
        }
        result.hue = sector / 6.0;
    }
    return result;
}

HSLA hsla(const QColor& color)
{
    return toHSLA(hsba(color));
}

QColor makeColor(const RGBA& components)
{
    // Components outside 0 to 1 make an extended-range colour; opacity is clamped and NaN reads as 0.
    const auto component = [](double value) { return std::isnan(value) ? 0.0f : static_cast<float>(value); };
    return QColor::fromRgbF(component(components.red), component(components.green), component(components.blue),
        std::clamp(component(components.alpha), 0.0f, 1.0f));
}

QColor makeColor(const HSBA& components)
{
    const double saturation = clampUnit(components.saturation);
    const double brightness = clampUnit(components.brightness);
    double hue = std::fmod(components.hue, 1.0);
    if (!(hue >= 0)) {
        hue = std::isnan(hue) ? 0 : hue + 1.0;
    }
    const double sector = hue * 6.0;
    const int index = static_cast<int>(std::floor(sector)) % 6;
    const double fraction = sector - std::floor(sector);
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * fraction);
    const double t = brightness * (1 - saturation * (1 - fraction));
    const double v = brightness;
    const std::array<RGBA, 6> sectors { RGBA { v, t, p, 0 }, RGBA { q, v, p, 0 }, RGBA { p, v, t, 0 },
        RGBA { p, q, v, 0 }, RGBA { t, p, v, 0 }, RGBA { v, p, q, 0 } };
    RGBA result = sectors[static_cast<std::size_t>(index)];
    result.alpha = components.alpha;
    return makeColor(result);
}

QColor makeColor(const HSLA& components)
{
    return makeColor(toHSBA(components));
}

HSBA toHSBA(const HSLA& components)
{
    const double t = 2 * components.lightness;
    const double s1 = components.saturation * (t <= 1 ? t : 2 - t);
    const double brightness = (t + s1) * 0.5;
    const double saturation = brightness == 0 ? 0 : s1 / brightness;
    return { components.hue, saturation, brightness, components.alpha };
}

HSLA toHSLA(const HSBA& components)
{
    const double s = components.saturation;
    const double b = components.brightness;
    const double t = (2 - s) * b;
    const double lightness = t * 0.5;
    double saturation = 0;
    if (t != 0 && t < 2) {
        saturation = (s * b) / (t <= 1 ? t : 2 - t);
    }
    return { components.hue, saturation, lightness, components.alpha };
}

std::array<std::uint8_t, 4> premultipliedRGBABytes(double red, double green, double blue, double alpha)
{
    return { byteOf(red * alpha), byteOf(green * alpha), byteOf(blue * alpha), byteOf(alpha) };
}

std::array<std::uint8_t, 4> premultipliedRGBABytes(const QColor& color)
{
    const RGBA c = rgba(color);
    return premultipliedRGBABytes(c.red, c.green, c.blue, c.alpha);
}

std::uint32_t premultipliedRGBA32(const QColor& color)
{
    const auto bytes = premultipliedRGBABytes(color);
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        packed |= std::uint32_t { bytes[i] } << (8 * i);
    }
    return packed;
}

} // namespace common
