#pragma once

#include <platform/errors/CodedException.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>
#include <QString>

#include <string>

namespace common {

enum class ColorJsonError { keyNotFound, typeMismatch };

[[nodiscard]] std::string describe(ColorJsonError error);

// Thrown by the JSON readers of the component records; the detail is the key that failed.
using ColorJsonException = platform::errors::CodedException<ColorJsonError>;

// Red, green, blue and alpha, nominally 0 to 1; alpha is not premultiplied into the others.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // JSON form {"red", "green", "blue", "alpha"}; reading requires all four as numbers and ignores other keys.
    [[nodiscard]] QJsonObject toJson() const;
    static RGBA fromJson(const QJsonObject& json);

    friend bool operator==(const RGBA&, const RGBA&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(red, green, blue, alpha); }
};

// Hue (a fraction of the circle), saturation and lightness of the hue-saturation-lightness model, and alpha.
struct HSLA {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    double alpha = 0;

    // JSON form {"hue", "saturation", "lightness", "alpha"}.
    [[nodiscard]] QJsonObject toJson() const;
    static HSLA fromJson(const QJsonObject& json);

    friend bool operator==(const HSLA&, const HSLA&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(hue, saturation, lightness, alpha); }
};

// Hue, saturation and brightness of the hue-saturation-brightness model, and alpha.
struct HSBA {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 0;

    friend bool operator==(const HSBA&, const HSBA&) = default;
};

} // namespace common
