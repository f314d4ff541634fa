#pragma once

#include <Common/ColorSettingsProvider.hpp>

#include <QString>

#include <map>
#include <optional>

namespace common::testing {

// Colour chooser settings kept in memory, starting on the palette tab with the default user palette.
class MemoryColorSettings : public ColorSettingsProvider {
public:
    ColorChooserTab colorChooserTab() const override { return tab; }
    void setColorChooserTab(ColorChooserTab newTab) override { tab = newTab; }
    ColorPalette userPalette() const override { return palettes.at(defaultUserPaletteId); }
    std::optional<ColorPalette> userPalette(const QString& identifier) const override
    {
        const auto found = palettes.find(identifier);
        return found == palettes.end() ? std::nullopt : std::optional(found->second);
    }
    void setUserPalette(const ColorPalette& palette) override { palettes[defaultUserPaletteId] = palette; }
    void setUserPalette(const ColorPalette& palette, const QString& identifier) override
    {
        palettes[identifier] = palette;
    }

    ColorChooserTab tab = ColorChooserTab::palette;
    std::map<QString, ColorPalette> palettes { { defaultUserPaletteId, defaultUserPalette() } };
};

} // namespace common::testing
