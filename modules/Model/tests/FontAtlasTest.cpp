#include <Model/FontAtlas.hpp>
#include <Model/JsonDecoding.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;
using namespace Qt::StringLiterals;

const GlyphDescriptor glyphA { { 0, 0 }, { 0.25, 0.5 } };
const GlyphDescriptor glyphB { { 0.25, 0 }, { 0.5, 0.5 } };
const GlyphDescriptor glyphC { { 0.5, 0 }, { 0.75, 0.5 } };

FontAtlas atlas()
{
    FontAtlas atlas { {}, 48, 4, 512, 256 };
    atlas.glyphDescriptorMap.emplace(36, glyphA);
    atlas.glyphDescriptorMap.emplace(37, glyphB);
    atlas.glyphDescriptorMap.emplace(900, glyphC);
    return atlas;
}

TEST(FontAtlas, GlyphOrderDoesNotMatter)
{
    FontAtlas reordered { {}, 48, 4, 512, 256 };
    reordered.glyphDescriptorMap.rehash(64);
    reordered.glyphDescriptorMap.emplace(900, glyphC);
    reordered.glyphDescriptorMap.emplace(37, glyphB);
    reordered.glyphDescriptorMap.emplace(36, glyphA);
    EXPECT_EQ(reordered, atlas());
    EXPECT_EQ(hashOf(reordered), hashOf(atlas()));
}

TEST(FontAtlas, EveryFieldTakesPart)
{
    std::vector<std::pair<const char*, FontAtlas>> variants;
    FontAtlas changed = atlas();
    changed.margin = 5;
    variants.emplace_back("margin", changed);
    changed = atlas();
    changed.fontSize = 47;
    variants.emplace_back("font size", changed);
    changed = atlas();
    changed.textureHeight = 512;
    variants.emplace_back("texture height", changed);
    changed = atlas();
    changed.glyphDescriptorMap.erase(37);
    variants.emplace_back("one glyph fewer", changed);
    changed = atlas();
    changed.glyphDescriptorMap[36] = glyphB;
    variants.emplace_back("another place for a glyph", changed);
    changed = atlas();
    changed.glyphDescriptorMap.emplace(38, glyphA);
    variants.emplace_back("one glyph more", changed);
    for (const auto& [name, variant] : variants) {
        EXPECT_NE(variant, atlas()) << name;
        EXPECT_NE(hashOf(variant), hashOf(atlas())) << name;
    }
}

TEST(FontAtlas, JsonRoundTrip)
{
    const QJsonObject json = atlas().toJson();
    const QJsonArray glyphs = json.value(u"glyphDescriptorMap"_s).toArray();
    ASSERT_EQ(glyphs.size(), 6);
    EXPECT_TRUE(glyphs[0].isDouble());
    EXPECT_TRUE(glyphs[1].isObject());
    EXPECT_EQ(json.value(u"fontSize"_s), QJsonValue(48));
    EXPECT_EQ(json.value(u"textureWidth"_s), QJsonValue(512));
    EXPECT_EQ(FontAtlas::fromJson(json), atlas());
    EXPECT_EQ(FontAtlas::fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object()), atlas());

    const FontAtlas empty { {}, 12, 0, 1, 1 };
    EXPECT_EQ(empty.toJson().value(u"glyphDescriptorMap"_s), QJsonValue(QJsonArray()));
    EXPECT_EQ(FontAtlas::fromJson(empty.toJson()), empty);
}

TEST(FontAtlas, GlyphDescriptorPointsAreArrays)
{
    EXPECT_EQ(glyphB.toJson(),
        QJsonDocument::fromJson(R"({"topLeftTexCoord": [0.25, 0], "bottomRightTexCoord": [0.5, 0.5]})").object());
}

TEST(FontAtlas, UnreadableJsonFails)
{
    const QString descriptor = uR"({"topLeftTexCoord": [0, 0], "bottomRightTexCoord": [1, 1]})"_s;
    const auto document = [&](const QString& glyphs, const QString& rest) {
        return QJsonDocument::fromJson((u"{\"glyphDescriptorMap\": "_s + glyphs + u", "_s + rest + u"}"_s).toUtf8())
            .object();
    };
    const QString sizes = u"\"fontSize\": 1, \"margin\": 0, \"textureWidth\": 8, \"textureHeight\": 8"_s;
    ASSERT_NO_THROW((void)FontAtlas::fromJson(document(u"[3, "_s + descriptor + u"]"_s, sizes)));

    const std::vector<std::tuple<const char*, QJsonObject, JsonDecodingError>> cases {
        { "odd glyph array", document(u"[3, "_s + descriptor + u", 4]"_s, sizes), JsonDecodingError::dataCorrupted },
        { "glyph beyond 16 bits", document(u"[70000, "_s + descriptor + u"]"_s, sizes),
            JsonDecodingError::dataCorrupted },
        { "descriptor not an object", document(u"[3, 4]"_s, sizes), JsonDecodingError::typeMismatch },
        { "short point", document(uR"([3, {"topLeftTexCoord": [0], "bottomRightTexCoord": [1, 1]}])"_s, sizes),
            JsonDecodingError::keyNotFound },
        { "missing margin", document(u"[]"_s, u"\"fontSize\": 1, \"textureWidth\": 8, \"textureHeight\": 8"_s),
            JsonDecodingError::keyNotFound },
        { "fractional texture width",
            document(u"[]"_s, u"\"fontSize\": 1, \"margin\": 0, \"textureWidth\": 8.5, \"textureHeight\": 8"_s),
            JsonDecodingError::dataCorrupted },
    };
    for (const auto& [name, json, expected] : cases) {
        try {
            (void)FontAtlas::fromJson(json);
            ADD_FAILURE() << name << ": decoded";
        } catch (const JsonDecodingException& error) {
            EXPECT_EQ(error.code(), expected) << name;
        }
    }
}

// Values out of bounds (font sizes near 1e5 crash the rasteriser that draws the atlas) are refused by key, as the
// archived form refuses them; the bounds themselves are accepted.
TEST(FontAtlas, ValuesOutOfBoundsAreRefusedNamingTheirKey)
{
    const auto withGlyph = [](GlyphDescriptor descriptor) {
        FontAtlas changed = atlas();
        changed.glyphDescriptorMap[9] = descriptor;
        return changed;
    };
    const auto with = [](const std::function<void(FontAtlas&)>& change) {
        FontAtlas changed = atlas();
        change(changed);
        return changed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::tuple<FontAtlas, const char*>> refused {
        { with([](FontAtlas& a) { a.fontSize = 1e5; }), "fontSize" },
        { with([](FontAtlas& a) { a.fontSize = FontAtlas::largestFontSize + 1; }), "fontSize" },
        { with([](FontAtlas& a) { a.fontSize = -1; }), "fontSize" },
        { with([&](FontAtlas& a) { a.fontSize = nan; }), "fontSize" },
        { with([&](FontAtlas& a) { a.margin = nan; }), "margin" },
        { with([](FontAtlas& a) { a.textureWidth = FontAtlas::largestTextureSide + 1; }), "textureWidth" },
        { with([](FontAtlas& a) { a.textureWidth = -256; }), "textureWidth" },
        { with([](FontAtlas& a) { a.textureHeight = FontAtlas::largestTextureSide + 1; }), "textureHeight" },
        { withGlyph({ { -0.25, 0 }, { 1, 1 } }), "topLeftTexCoord" },
        { withGlyph({ { 0, 0 }, { 1, 1.5 } }), "bottomRightTexCoord" },
        { withGlyph({ { 0, 0 }, { nan, 1 } }), "bottomRightTexCoord" },
    };
    for (const auto& [damaged, key] : refused) {
        ASSERT_EQ(damaged.outOfBoundsKey(), QString::fromLatin1(key));
        try {
            (void)FontAtlas::fromJson(damaged.toJson());
            ADD_FAILURE() << key << ": decoded";
        } catch (const JsonDecodingException& error) {
            EXPECT_EQ(error.code(), JsonDecodingError::dataCorrupted) << key;
            EXPECT_EQ(error.detail(), key);
        }
    }
    const FontAtlas largest = with([](FontAtlas& a) {
        a.fontSize = FontAtlas::largestFontSize;
        a.textureWidth = FontAtlas::largestTextureSide;
        a.textureHeight = FontAtlas::largestTextureSide;
        a.glyphDescriptorMap[9] = { { 0, 0 }, { 1, 1 } };
    });
    for (const FontAtlas& accepted : { largest, FontAtlas {} }) {
        EXPECT_EQ(accepted.outOfBoundsKey(), std::nullopt);
        EXPECT_EQ(FontAtlas::fromJson(accepted.toJson()), accepted);
    }
}

} // namespace
} // namespace model
