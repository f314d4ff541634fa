#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace common {

// A user palette: its slots in display order; an empty slot holds no colour.
struct ColorPalette {
    std::vector<std::optional<QColor>> colors;

    // Same length, and slot by slot both empty or both holding equal colours.
    friend bool operator==(const ColorPalette&, const ColorPalette&) = default;
};

// Palettes by the identifier under which the settings keep them.
using ColorPaletteMap = std::map<QString, ColorPalette>;

// The identifier of the user palette.
inline const QString defaultUserPaletteId = QStringLiteral("default");

// The palette a user starts with: 24 slots, six of them filled.
[[nodiscard]] ColorPalette defaultUserPalette();

// The user palettes as the settings restore them from their stored archive: the archive's palettes, with the
// default palette under "default" when the archive has none there; only the default palette when there is
// no archive or it cannot be read.
[[nodiscard]] ColorPaletteMap restoredUserPalettes(const std::optional<QByteArray>& storedArchive);

} // namespace common
