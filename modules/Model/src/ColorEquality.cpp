#include <Model/ColorEquality.hpp>

#include <QRgba64>

#include <array>

namespace model {

namespace {

// The components a colour stores in its own colour model, as floats (16-bit channels convert exactly).
std::array<float, 5> storedComponents(const QColor& color)
{
    std::array<float, 5> values {};
    switch (color.spec()) {
    case QColor::Invalid:
        break;
    case QColor::Rgb: {
        const QRgba64 rgba = color.rgba64();
        values = { float(rgba.red()), float(rgba.green()), float(rgba.blue()), float(rgba.alpha()), 0 };
        break;
    }
    case QColor::ExtendedRgb:
        values = { color.redF(), color.greenF(), color.blueF(), color.alphaF(), 0 };
        break;
    case QColor::Hsv:
        color.getHsvF(&values[0], &values[1], &values[2], &values[3]);
        break;
    case QColor::Hsl:
        color.getHslF(&values[0], &values[1], &values[2], &values[3]);
        break;
    case QColor::Cmyk:
        color.getCmykF(&values[0], &values[1], &values[2], &values[3], &values[4]);
        break;
    }
    return values;
}

} // namespace

bool colorsEqual(const QColor& a, const QColor& b)
{
    return a.spec() == b.spec() && storedComponents(a) == storedComponents(b);
}

bool colorsEqual(const std::optional<QColor>& a, const std::optional<QColor>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || colorsEqual(*a, *b);
}

void hashColor(platform::hashing::Hasher& hasher, const QColor& color)
{
    hasher.combine(static_cast<int>(color.spec()));
    for (const float component : storedComponents(color)) {
        hasher.combine(component);
    }
}

void hashColor(platform::hashing::Hasher& hasher, const std::optional<QColor>& color)
{
    hasher.combine(color.has_value());
    if (color) {
        hashColor(hasher, *color);
    }
}

const QColor& clearColorObject()
{
    static const QColor clear(Qt::transparent);
    return clear;
}

} // namespace model
