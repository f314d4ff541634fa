#include <FontAtlas/FontAtlasCoding.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

namespace archive = platform::archive;
using font_atlas::FontAtlasCoding;
using font_atlas::GlyphDescriptorCoding;

const archive::ClassSet atlasClasses { FontAtlasCoding::className, GlyphDescriptorCoding::className,
    archive::class_names::array, archive::class_names::value };

// An object that archives under any class name with whatever entries a case needs, to build damaged archives.
class ForgedObject : public archive::Codable {
public:
    ForgedObject(std::string_view name, std::function<void(archive::KeyedEncoder&)> write)
        : name_(name)
        , write_(std::move(write))
    {
    }
    [[nodiscard]] std::string_view archiveClassName() const override { return name_; }
    void encode(archive::KeyedEncoder& encoder) const override { write_(encoder); }

private:
    std::string_view name_;
    std::function<void(archive::KeyedEncoder&)> write_;
};

archive::ArchiveObject forged(std::string_view name, std::function<void(archive::KeyedEncoder&)> write)
{
    return archive::ArchiveObject::codable(std::make_shared<ForgedObject>(name, std::move(write)));
}

archive::ArchiveObject glyph(std::int64_t index, QPointF topLeft, QPointF bottomRight)
{
    return forged(GlyphDescriptorCoding::className, [=](archive::KeyedEncoder& encoder) {
        encoder.encodeInt(u"glyphIndex", index);
        encoder.encodePoint(u"topLeftTexCoord", topLeft);
        encoder.encodePoint(u"bottomRightTexCoord", bottomRight);
    });
}

archive::ArchiveObject atlasWith(
    archive::ObjectArray glyphs, double fontSize = 12, std::int64_t width = 64, std::int64_t height = 32)
{
    return forged(FontAtlasCoding::className, [=](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"glyphDescriptors", archive::ArchiveObject::array(glyphs));
        encoder.encodeDouble(u"fontSize", fontSize);
        encoder.encodeDouble(u"margin", 2);
        encoder.encodeInt(u"textureWidth", width);
        encoder.encodeInt(u"textureHeight", height);
    });
}

std::optional<model::FontAtlas> decode(const QByteArray& bytes)
{
    font_atlas::registerArchiveClasses();
    return FontAtlasCoding::fontAtlas(archive::unarchivedObject(bytes, atlasClasses));
}

std::optional<model::FontAtlas> readBack(const archive::ArchiveObject& root)
{
    return decode(archive::archivedData(root));
}

model::FontAtlas sampleAtlas()
{
    model::FontAtlas atlas;
    atlas.glyphDescriptorMap.emplace(0, model::GlyphDescriptor { { 0, 0 }, { 0.25, 0.5 } });
    atlas.glyphDescriptorMap.emplace(65535, model::GlyphDescriptor { { 0.5, 0.5 }, { 1, 1 } });
    atlas.glyphDescriptorMap.emplace(36, model::GlyphDescriptor { { 0.125, 0.75 }, { 0.375, 1 } });
    atlas.fontSize = 48.5;
    atlas.margin = 3.25;
    atlas.textureWidth = 1024;
    atlas.textureHeight = 512;
    return atlas;
}

TEST(FontAtlasCoding, AtlasesRoundTripWithEveryGlyphIndexAndNumber)
{
    const model::FontAtlas empty;
    for (const model::FontAtlas& atlas : { sampleAtlas(), empty }) {
        const auto read = readBack(archive::ArchiveObject::codable(std::make_shared<FontAtlasCoding>(atlas)));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, atlas);
    }
}

TEST(FontAtlasCoding, AbsentNumbersReadAsZero)
{
    const auto root = forged(FontAtlasCoding::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"glyphDescriptors", archive::ArchiveObject::array({ glyph(7, { 0, 0 }, { 1, 1 }) }));
    });
    const auto read = readBack(root);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->glyphDescriptorMap.size(), 1u);
    EXPECT_EQ(read->fontSize, 0);
    EXPECT_EQ(read->margin, 0);
    EXPECT_EQ(read->textureWidth, 0);
    EXPECT_EQ(read->textureHeight, 0);
}

TEST(FontAtlasCoding, OnlyAnAtlasObjectYieldsAnAtlas)
{
    const model::GlyphDescriptor descriptor { { 0, 0 }, { 1, 1 } };
    for (const archive::ArchiveObject& object :
        { archive::ArchiveObject(), archive::ArchiveObject::string(QStringLiteral("atlas")),
            archive::ArchiveObject::codable(std::make_shared<GlyphDescriptorCoding>(3, descriptor)) }) {
        EXPECT_FALSE(FontAtlasCoding::fontAtlas(object).has_value());
    }
}

struct DamagedAtlas {
    const char* name;
    archive::ArchiveObject root;
};

class DamagedAtlasTest : public ::testing::TestWithParam<DamagedAtlas> { };

// Every damaged archive is refused as a decoding error (or decodes to nothing), never handed on as an atlas.
TEST_P(DamagedAtlasTest, IsRefused)
{
    // The archive itself is well formed; only its atlas is damaged.
    QByteArray bytes;
    ASSERT_NO_THROW(bytes = archive::archivedData(GetParam().root));
    std::optional<model::FontAtlas> read;
    try {
        read = decode(bytes);
    } catch (const archive::ArchiveException&) {
        return;
    }
    EXPECT_FALSE(read.has_value());
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(FontAtlasCoding, DamagedAtlasTest,
    ::testing::Values(DamagedAtlas { "NoGlyphDescriptors",
                          forged(FontAtlasCoding::className,
                              [](archive::KeyedEncoder& encoder) {
                                  encoder.encodeDouble(u"fontSize", 12);
                                  encoder.encodeInt(u"textureWidth", 8);
                              }) },
        DamagedAtlas { "GlyphDescriptorsNotAnArray",
            forged(FontAtlasCoding::className,
                [](archive::KeyedEncoder& encoder) {
                    encoder.encodeObject(u"glyphDescriptors", archive::ArchiveObject::string(QStringLiteral("x")));
                }) },
        DamagedAtlas { "ElementThatIsNoGlyph", atlasWith({ archive::ArchiveObject::boxed(QPointF(1, 1)) }) },
        DamagedAtlas { "GlyphWithoutIndex",
            atlasWith({ forged(GlyphDescriptorCoding::className,
                [](archive::KeyedEncoder& encoder) {
                    encoder.encodePoint(u"topLeftTexCoord", { 0, 0 });
                    encoder.encodePoint(u"bottomRightTexCoord", { 1, 1 });
                }) }) },
        DamagedAtlas { "GlyphWithoutCorner",
            atlasWith({ forged(GlyphDescriptorCoding::className,
                [](archive::KeyedEncoder& encoder) {
                    encoder.encodeInt(u"glyphIndex", 4);
                    encoder.encodePoint(u"topLeftTexCoord", { 0, 0 });
                }) }) },
        DamagedAtlas { "IndexAbove65535", atlasWith({ glyph(65536, { 0, 0 }, { 1, 1 }) }) },
        DamagedAtlas { "NegativeIndex", atlasWith({ glyph(-1, { 0, 0 }, { 1, 1 }) }) },
        DamagedAtlas { "DuplicateIndex", atlasWith({ glyph(5, { 0, 0 }, { 1, 1 }), glyph(5, { 0, 0 }, { 0.5, 1 }) }) },
        DamagedAtlas { "CoordinateAboveOne", atlasWith({ glyph(1, { 0, 0 }, { 1.5, 1 }) }) },
        DamagedAtlas { "NegativeCoordinate", atlasWith({ glyph(1, { -0.25, 0 }, { 1, 1 }) }) },
        DamagedAtlas { "NanCoordinate", atlasWith({ glyph(1, { nan, 0 }, { 1, 1 }) }) },
        DamagedAtlas { "InfiniteFontSize", atlasWith({}, infinity) },
        DamagedAtlas { "NanFontSize", atlasWith({}, nan) },
        DamagedAtlas { "NegativeTextureWidth", atlasWith({}, 12, -64) },
        DamagedAtlas { "NegativeTextureHeight", atlasWith({}, 12, 64, -32) },
        DamagedAtlas { "HugeFontSize", atlasWith({}, 1e5) },
        DamagedAtlas { "NegativeFontSize", atlasWith({}, -1) },
        DamagedAtlas { "TextureWidthAboveTheLargest", atlasWith({}, 12, 16385) }),
    [](const ::testing::TestParamInfo<DamagedAtlas>& info) { return std::string(info.param.name); });

// The archived form refuses what the JSON form refuses, naming the key; the bounds themselves are accepted.
TEST(FontAtlasCoding, ValuesOutOfBoundsAreRefusedNamingTheirKey)
{
    const struct {
        model::FontAtlas atlas;
        const char* key;
    } cases[] = {
        { { {}, 1e5, 2, 64, 32 }, "fontSize" },
        { { {}, model::FontAtlas::largestFontSize + 1, 2, 64, 32 }, "fontSize" },
        { { {}, 12, 2, 64, model::FontAtlas::largestTextureSide + 1 }, "textureHeight" },
        { { { { 3, { { 0, 0 }, { 1, 1.25 } } } }, 12, 2, 64, 32 }, "bottomRightTexCoord" },
    };
    for (const auto& testCase : cases) {
        const QByteArray bytes
            = archive::archivedData(archive::ArchiveObject::codable(std::make_shared<FontAtlasCoding>(testCase.atlas)));
        try {
            (void)decode(bytes);
            ADD_FAILURE() << testCase.key << ": decoded";
        } catch (const archive::ArchiveException& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.key), std::string::npos) << error.what();
        }
    }
    const model::FontAtlas largest { { { 3, { { 0, 0 }, { 1, 1 } } } }, model::FontAtlas::largestFontSize, 2,
        model::FontAtlas::largestTextureSide, model::FontAtlas::largestTextureSide };
    EXPECT_EQ(readBack(archive::ArchiveObject::codable(std::make_shared<FontAtlasCoding>(largest))), largest);
}

} // namespace
