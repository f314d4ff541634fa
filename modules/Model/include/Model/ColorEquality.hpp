#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QColor>

#include <optional>

namespace model {

// Equality of colour objects: the same colour model (RGB, extended RGB, HSV, HSL, CMYK or invalid) and exactly
// the same stored components. QColor's own operator== compares extended colours fuzzily, which no hash agrees with.
[[nodiscard]] bool colorsEqual(const QColor& a, const QColor& b);
// Both absent, or both present and equal.
[[nodiscard]] bool colorsEqual(const std::optional<QColor>& a, const std::optional<QColor>& b);

// Feeds the colour model and the stored components, so that equal colours hash alike.
void hashColor(platform::hashing::Hasher& hasher, const QColor& color);
// A presence flag, then the colour when there is one.
void hashColor(platform::hashing::Hasher& hasher, const std::optional<QColor>& color);

// The distinguished clear colour (transparent black).
[[nodiscard]] const QColor& clearColorObject();

} // namespace model
