#pragma once

#include <Common/ColorChooserTab.hpp>
#include <Common/ColorPalette.hpp>

#include <QString>

#include <optional>

namespace common {

// Where the colour chooser, the drawing editor and the text editor read and store the chooser's tab and the
// user palettes. A palette stored under an identifier is returned by the next read under it, and the tab and
// the palettes survive a restart.
class ColorSettingsProvider {
public:
    virtual ~ColorSettingsProvider() = default;

    [[nodiscard]] virtual ColorChooserTab colorChooserTab() const = 0;
    virtual void setColorChooserTab(ColorChooserTab tab) = 0;
    // The palette stored under "default".
    [[nodiscard]] virtual ColorPalette userPalette() const = 0;
    [[nodiscard]] virtual std::optional<ColorPalette> userPalette(const QString& identifier) const = 0;
    // Stores under "default".
    virtual void setUserPalette(const ColorPalette& palette) = 0;
    virtual void setUserPalette(const ColorPalette& palette, const QString& identifier) = 0;

protected:
    ColorSettingsProvider() = default;
    ColorSettingsProvider(const ColorSettingsProvider&) = default;
    ColorSettingsProvider& operator=(const ColorSettingsProvider&) = default;
};

} // namespace common
