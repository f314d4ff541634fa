#include <Common/ColorPaletteSerializer.hpp>

#include <Common/ColorConversions.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <mutex>

namespace common {

namespace archive = platform::archive;

namespace {

void registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once, [] { archive::ClassRegistry::shared().registerClass<ColorPaletteSerializer>(); });
}

const QColor& emptySlotColor()
{
    static const QColor color = QColor::fromRgbF(0, 0, 0, 0);
    return color;
}

bool isEmptySlotColor(const QColor& color)
{
    return rgba(color) == RGBA { 0, 0, 0, 0 };
}

} // namespace

ColorPaletteSerializer::ColorPaletteSerializer(QString appSettingsId, std::vector<std::optional<QColor>> colors)
    : appSettingsId_(std::move(appSettingsId))
    , colors_(std::move(colors))
{
}

void ColorPaletteSerializer::encode(archive::KeyedEncoder& encoder) const
{
    encoder.encodeObject(u"appSettingsId", archive::ArchiveObject::string(appSettingsId_));
    archive::ObjectArray colors;
    colors.reserve(colors_.size());
    for (const auto& color : colors_) {
        colors.push_back(archive::ArchiveObject::color(color.value_or(emptySlotColor())));
    }
    encoder.encodeObject(u"colors", archive::ArchiveObject::array(std::move(colors)));
}

std::shared_ptr<const ColorPaletteSerializer> ColorPaletteSerializer::decode(archive::KeyedDecoder& decoder)
{
    auto appSettingsId = decoder.decodeString(u"appSettingsId");
    const auto colors = decoder.decodeArrayOfObjects(u"colors", { archive::class_names::color });
    if (!appSettingsId || !colors) {
        return nullptr;
    }
    std::vector<std::optional<QColor>> paletteSlots;
    paletteSlots.reserve(colors->size());
    for (const auto& object : *colors) {
        const QColor color = object.asColor()->toQColor();
        paletteSlots.push_back(isEmptySlotColor(color) ? std::nullopt : std::optional(color));
    }
    return std::make_shared<ColorPaletteSerializer>(std::move(*appSettingsId), std::move(paletteSlots));
}

QByteArray ColorPaletteSerializer::serializers(const ColorPaletteMap& palettes)
{
    archive::ObjectDictionary dictionary;
    for (const auto& [identifier, palette] : palettes) {
        dictionary.entries.emplace_back(archive::ArchiveObject::string(identifier),
            archive::ArchiveObject::codable(std::make_shared<ColorPaletteSerializer>(identifier, palette.colors)));
    }
    return archive::archivedData(archive::ArchiveObject::dictionary(std::move(dictionary)));
}

ColorPaletteMap ColorPaletteSerializer::unarchivePalettes(const QByteArray& data)
{
    registerArchiveClass();
    namespace n = archive::class_names;
    const archive::ArchiveObject root
        = archive::unarchivedObject(data, { className, n::array, n::dictionary, n::string, n::value, n::color });
    const auto* dictionary = root.asDictionary();
    if (dictionary == nullptr) {
        return {};
    }
    ColorPaletteMap palettes;
    for (const auto& [key, value] : dictionary->entries) {
        const QString* identifier = key.asString();
        const auto palette = value.asCodable<ColorPaletteSerializer>();
        if (identifier == nullptr || palette == nullptr) {
            return {};
        }
        palettes.insert_or_assign(*identifier, ColorPalette { palette->colors() });
    }
    return palettes;
}

} // namespace common
