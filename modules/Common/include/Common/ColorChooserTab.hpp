#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace common {

// The tab the colour chooser shows.
enum class ColorChooserTab { palette, ring };

inline constexpr std::array<ColorChooserTab, 2> allColorChooserTabs { ColorChooserTab::palette, ColorChooserTab::ring };

[[nodiscard]] QString rawValue(ColorChooserTab tab);
// Exact, case-sensitive match of "palette" or "ring".
[[nodiscard]] std::optional<ColorChooserTab> colorChooserTabFromRawValue(const QString& rawValue);
// The position in allColorChooserTabs.
[[nodiscard]] int index(ColorChooserTab tab);
[[nodiscard]] std::optional<ColorChooserTab> colorChooserTabFromIndex(std::int64_t index);
void hash(platform::hashing::Hasher& hasher, ColorChooserTab tab);

} // namespace common
