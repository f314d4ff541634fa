#pragma once

#include <Common/ColorPalette.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QByteArray>
#include <QColor>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace common {

// The archived form of one user palette. Its class name is fixed: stored settings name it.
class ColorPaletteSerializer : public platform::archive::Codable {
public:
    static constexpr std::string_view className = "com_plumo3_MutableColorPalette";

    ColorPaletteSerializer(QString appSettingsId, std::vector<std::optional<QColor>> colors);

    [[nodiscard]] const QString& appSettingsId() const { return appSettingsId_; }
    [[nodiscard]] const std::vector<std::optional<QColor>>& colors() const { return colors_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // "appSettingsId" as a string, "colors" as an array with an all-zero colour for each empty slot.
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr when either key is missing. An all-zero colour reads as an empty slot; every other colour,
    // translucent ones included, stays.
    static std::shared_ptr<const ColorPaletteSerializer> decode(platform::archive::KeyedDecoder& decoder);

    // The keyed archive of all palettes: a dictionary from identifier to palette object.
    // Throws platform::archive::ArchiveException.
    static QByteArray serializers(const ColorPaletteMap& palettes);
    // The palettes of such an archive; an empty map when its root is not a dictionary from identifiers to
    // palette objects. Throws platform::archive::ArchiveException for damaged or disallowed contents.
    static ColorPaletteMap unarchivePalettes(const QByteArray& data);

private:
    QString appSettingsId_;
    std::vector<std::optional<QColor>> colors_;
};

} // namespace common
