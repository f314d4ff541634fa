#include <Common/ColorPalette.hpp>

#include <Common/ColorConversions.hpp>
#include <Common/ColorPaletteSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>

#include <utility>

namespace common {

ColorPalette defaultUserPalette()
{
    ColorPalette palette;
    palette.colors.resize(24);
    const std::pair<std::size_t, HSLA> filled[] {
        { 0, { 0, 0, 0, 1 } },
        { 1, { 0, 0, 0.5, 1 } },
        { 2, { 0, 1, 1, 1 } },
        { 8, { 1.0 / 12, 0.5, 0.5, 1 } },
        { 9, { 5.0 / 12, 0.5, 0.5, 1 } },
        { 16, { 0.75, 0.5, 0.5, 1 } },
    };
    for (const auto& [slot, components] : filled) {
        palette.colors[slot] = makeColor(components);
    }
    return palette;
}

ColorPaletteMap restoredUserPalettes(const std::optional<QByteArray>& storedArchive)
{
    ColorPaletteMap palettes;
    if (storedArchive) {
        try {
            palettes = ColorPaletteSerializer::unarchivePalettes(*storedArchive);
        } catch (const platform::archive::ArchiveException&) {
            palettes.clear();
        }
    }
    // Without this the settings would have no user palette to show or store into.
    palettes.try_emplace(defaultUserPaletteId, defaultUserPalette());
    return palettes;
}

} // namespace common
