#include <Common/ColorConversions.hpp>
#include <Common/ColorPalette.hpp>
#include <Common/ColorPaletteSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <gtest/gtest.h>

namespace {

using namespace common;
namespace archive = platform::archive;

const QColor opaqueRed = makeColor(RGBA { 1, 0, 0, 1 });
const QColor translucentRed = makeColor(RGBA { 1, 0, 0, 0.5 });

TEST(ColorPalette, EqualitySlotBySlot)
{
    EXPECT_NE((ColorPalette { { opaqueRed } }), (ColorPalette { { opaqueRed, std::nullopt } }));
    EXPECT_EQ((ColorPalette { { std::nullopt } }), (ColorPalette { { std::nullopt } }));
    EXPECT_NE((ColorPalette { { std::nullopt } }), (ColorPalette { { makeColor(RGBA { 0, 0, 0, 0 }) } }));
    EXPECT_EQ((ColorPalette { { opaqueRed } }), (ColorPalette { { makeColor(HSLA { 0, 1, 0.5, 1 }) } }));
}

TEST(ColorPaletteSerializer, PalettesReadBackKeepingTranslucentColors)
{
    const ColorPaletteMap palettes { { QStringLiteral("default"), { { opaqueRed, std::nullopt, translucentRed } } },
        { QStringLiteral("text"), { {} } } };
    EXPECT_EQ(ColorPaletteSerializer::unarchivePalettes(ColorPaletteSerializer::serializers(palettes)), palettes);
}

TEST(ColorPaletteSerializer, ArchiveHoldsOnePaletteObjectPerIdentifier)
{
    const QByteArray data = ColorPaletteSerializer::serializers(
        { { QStringLiteral("default"), { { opaqueRed, std::nullopt, translucentRed } } } });
    const auto plist = archive::readPropertyList(data);
    const auto& objects = *plist.get<archive::PlistDictionary>()->find(u"$objects")->get<archive::PlistArray>();
    const archive::PlistDictionary* palette = nullptr;
    int colors = 0;
    for (const auto& object : objects) {
        const auto* entries = object.get<archive::PlistDictionary>();
        if (entries && entries->find(u"appSettingsId")) {
            palette = entries;
        }
        if (entries && entries->find(u"UIRed")) {
            ++colors;
        }
    }
    ASSERT_NE(palette, nullptr);
    EXPECT_NE(palette->find(u"colors"), nullptr);
    EXPECT_EQ(colors, 3); // the empty slot is written as an all-zero colour
    EXPECT_TRUE(data.contains("com_plumo3_MutableColorPalette"));
}

TEST(ColorPaletteSerializer, IdentifierComesFromTheDictionaryKey)
{
    archive::ObjectDictionary dictionary;
    dictionary.entries.emplace_back(archive::ArchiveObject::string(QStringLiteral("mine")),
        archive::ArchiveObject::codable(std::make_shared<ColorPaletteSerializer>(
            QStringLiteral("other"), std::vector<std::optional<QColor>> { opaqueRed })));
    const auto palettes = ColorPaletteSerializer::unarchivePalettes(
        archive::archivedData(archive::ArchiveObject::dictionary(dictionary)));
    ASSERT_EQ(palettes.size(), 1u);
    EXPECT_EQ(palettes.begin()->first, QStringLiteral("mine"));
}

TEST(ColorPaletteSerializer, RootOfAnotherKindGivesNoPalettes)
{
    EXPECT_TRUE(ColorPaletteSerializer::unarchivePalettes(
        archive::archivedData(archive::ArchiveObject::string(QStringLiteral("palettes"))))
                    .empty());
    archive::ObjectDictionary notPalettes;
    notPalettes.entries.emplace_back(archive::ArchiveObject::string(QStringLiteral("default")),
        archive::ArchiveObject::string(QStringLiteral("red")));
    EXPECT_TRUE(ColorPaletteSerializer::unarchivePalettes(
        archive::archivedData(archive::ArchiveObject::dictionary(notPalettes)))
                    .empty());
}

// Writes what a damaged palette object would hold.
struct DamagedPalette : archive::Codable {
    std::function<void(archive::KeyedEncoder&)> write;
    [[nodiscard]] std::string_view archiveClassName() const override { return ColorPaletteSerializer::className; }
    void encode(archive::KeyedEncoder& encoder) const override { write(encoder); }
};

QByteArray archiveOfDamagedPalette(std::function<void(archive::KeyedEncoder&)> write)
{
    auto palette = std::make_shared<DamagedPalette>();
    palette->write = std::move(write);
    archive::ObjectDictionary dictionary;
    dictionary.entries.emplace_back(
        archive::ArchiveObject::string(QStringLiteral("default")), archive::ArchiveObject::codable(palette));
    return archive::archivedData(archive::ArchiveObject::dictionary(dictionary));
}

TEST(ColorPaletteSerializer, DamagedPaletteObjectsAreAnError)
{
    const std::vector<std::pair<const char*, std::function<void(archive::KeyedEncoder&)>>> cases {
        { "no colors", [](auto& e) { e.encodeObject(u"appSettingsId", archive::ArchiveObject::string("x")); } },
        { "no identifier", [](auto& e) { e.encodeObject(u"colors", archive::ArchiveObject::array({})); } },
        { "date among colors",
            [](auto& e) {
                e.encodeObject(u"appSettingsId", archive::ArchiveObject::string("x"));
                e.encodeObject(u"colors", archive::ArchiveObject::array({ archive::ArchiveObject::date({}) }));
            } },
        { "colors not an array",
            [](auto& e) {
                e.encodeObject(u"appSettingsId", archive::ArchiveObject::string("x"));
                e.encodeObject(u"colors", archive::ArchiveObject::color(opaqueRed));
            } },
    };
    for (const auto& [name, write] : cases) {
        EXPECT_THROW(
            ColorPaletteSerializer::unarchivePalettes(archiveOfDamagedPalette(write)), archive::ArchiveException)
            << name;
    }
}

TEST(ColorPaletteDefaults, DefaultPaletteHasSixFilledSlotsOf24)
{
    const ColorPalette palette = defaultUserPalette();
    ASSERT_EQ(palette.colors.size(), 24u);
    EXPECT_EQ(
        std::count_if(palette.colors.begin(), palette.colors.end(), [](const auto& c) { return c.has_value(); }), 6);
    EXPECT_EQ(palette.colors[0], makeColor(RGBA { 0, 0, 0, 1 }));
    EXPECT_EQ(palette.colors[1], makeColor(RGBA { 0.5, 0.5, 0.5, 1 }));
    EXPECT_EQ(palette.colors[2], makeColor(RGBA { 1, 1, 1, 1 }));
    EXPECT_EQ(palette.colors[16], makeColor(HSLA { 0.75, 0.5, 0.5, 1 }));
    EXPECT_FALSE(palette.colors[3].has_value());
}

TEST(ColorPaletteDefaults, RestoringAlwaysGivesAUserPalette)
{
    const ColorPaletteMap onlyDefault { { defaultUserPaletteId, defaultUserPalette() } };
    EXPECT_EQ(restoredUserPalettes(std::nullopt), onlyDefault);
    EXPECT_EQ(restoredUserPalettes(QByteArray("not an archive")), onlyDefault);

    const ColorPalette text { { translucentRed } };
    const auto withoutDefault = ColorPaletteSerializer::serializers({ { QStringLiteral("text"), text } });
    EXPECT_EQ(restoredUserPalettes(withoutDefault),
        (ColorPaletteMap { { defaultUserPaletteId, defaultUserPalette() }, { QStringLiteral("text"), text } }));

    const ColorPaletteMap stored { { defaultUserPaletteId, text } };
    EXPECT_EQ(restoredUserPalettes(ColorPaletteSerializer::serializers(stored)), stored);
}

} // namespace
