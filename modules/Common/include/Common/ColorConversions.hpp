#pragma once

#include <Common/ColorComponents.hpp>

#include <QColor>

#include <array>
#include <cstdint>

// Conversions between QColor (the colour object of the system) and the component records.
namespace common {

// The colour's red, green, blue and alpha; all 0 for an invalid colour.
[[nodiscard]] RGBA rgba(const QColor& color);
// The same, taking the colour over.
[[nodiscard]] RGBA rgbaComponents(QColor color);
// The colour's hue-saturation-lightness form (through its brightness form); all 0 for an invalid colour.
[[nodiscard]] HSLA hsla(const QColor& color);
// The colour's hue-saturation-brightness form; grey has hue 0.
[[nodiscard]] HSBA hsba(const QColor& color);

// A red-green-blue colour of the components. Components outside 0 to 1 make an extended-range colour;
// alpha is clamped to 0 to 1 and NaN reads as 0.
[[nodiscard]] QColor makeColor(const RGBA& components);
// A red-green-blue colour of the hue-saturation-lightness components.
[[nodiscard]] QColor makeColor(const HSLA& components);
[[nodiscard]] QColor makeColor(const HSBA& components);

// Lightness to brightness and back; hue and alpha pass unchanged.
[[nodiscard]] HSBA toHSBA(const HSLA& components);
[[nodiscard]] HSLA toHSLA(const HSBA& components);

// Each of red, green and blue multiplied by alpha, and alpha, times 255, rounded half away from zero.
// Values outside 0 to 255 are clamped (NaN gives 0).
[[nodiscard]] std::array<std::uint8_t, 4> premultipliedRGBABytes(double red, double green, double blue, double alpha);
[[nodiscard]] std::array<std::uint8_t, 4> premultipliedRGBABytes(const QColor& color);
// The four bytes packed with red in the lowest 8 bits and alpha in the highest.
[[nodiscard]] std::uint32_t premultipliedRGBA32(const QColor& color);

} // namespace common
