#include "FontAtlas/FontAtlasBuilder.hpp"
#include "FontAtlas/FontAtlasCoding.hpp"
#include "FontAtlas/FontAtlasError.hpp"

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/text/Fonts.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRawFont>

#include <cmath>

namespace font_atlas {
namespace {

QFont dejaVu(double size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

std::uint16_t glyphOf(const QFont& font, QChar character)
{
    const auto indexes = platform::text::rawFont(font).glyphIndexesForString(QString(character));
    return static_cast<std::uint16_t>(indexes.value(0));
}

double marginAt(double size)
{
    return std::ceil(platform::text::advanceWidth(QStringLiteral("!"), platform::text::fontAtSize(dejaVu(10), size)))
        * 0.5;
}

TEST(FontAtlasBuilderTest, TheSizeSearchKeepsTheTileCountOfTheFirstSizeThatFits)
{
    struct Case {
        double pointSize;
        double fontSize; // where the search ends
        std::int64_t textureWidth;
    };
    // 10 and 12.9 start at 32, 64 at 128: one tile, then the bisection climbs to the largest one-tile size.
    // 200 starts at 256, which packs into two tiles: no ascent from there.
    for (const Case& c : { Case { 10, 239, 256 }, Case { 12.9, 239, 256 }, Case { 64, 239, 256 },
             Case { 200, 256, 512 } }) {
        const auto atlas = makeFontAtlas(dejaVu(c.pointSize), QStringLiteral("Hello"));
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->fontSize, c.fontSize) << c.pointSize;
        EXPECT_EQ(atlas->margin, marginAt(atlas->fontSize));
        EXPECT_EQ(atlas->textureWidth, c.textureWidth) << c.pointSize;
        EXPECT_EQ(atlas->textureHeight, 256);
        // H, e, l, o: the repeated l is one entry.
        EXPECT_EQ(atlas->glyphDescriptorMap.size(), 4U);
    }
}

TEST(FontAtlasBuilderTest, EntriesBoundEachGlyphsInkInsideTheTexture)
{
    const QFont font = dejaVu(20);
    const auto atlas = makeFontAtlas(font, QStringLiteral("Ag !"));
    ASSERT_TRUE(atlas);
    const QRawFont raw = platform::text::rawFont(platform::text::fontAtSize(font, atlas->fontSize));
    const double fullWidth = 2.0 * static_cast<double>(atlas->textureWidth);
    const double fullHeight = 2.0 * static_cast<double>(atlas->textureHeight);
    for (const QChar character : QStringLiteral("Ag!")) {
        const std::uint16_t glyph = glyphOf(font, character);
        const auto& entry = atlas->glyphDescriptorMap.at(glyph);
        const QRectF ink = platform::text::glyphInkBounds(raw, glyph);
        EXPECT_NEAR((entry.bottomRightTexCoord.x() - entry.topLeftTexCoord.x()) * fullWidth, ink.width(), 1e-6);
        EXPECT_NEAR((entry.bottomRightTexCoord.y() - entry.topLeftTexCoord.y()) * fullHeight, ink.height(), 1e-6);
        // The margin around the ink stays inside the texture.
        EXPECT_GE(entry.topLeftTexCoord.x() * fullWidth, atlas->margin - 1e-9);
        EXPECT_GE(entry.topLeftTexCoord.y() * fullHeight, atlas->margin - 1e-9);
        EXPECT_LE(entry.bottomRightTexCoord.x() * fullWidth, fullWidth - atlas->margin + 1e-9);
    }
    // A space has no ink: its entry is an empty box.
    const auto& space = atlas->glyphDescriptorMap.at(glyphOf(font, QLatin1Char(' ')));
    EXPECT_EQ(space.topLeftTexCoord, space.bottomRightTexCoord);
}

TEST(FontAtlasBuilderTest, ManyGlyphsSpreadOverAGridOfTiles)
{
    QString text;
    for (char16_t c = 0x21; c < 0x17F; ++c) {
        text.append(QChar(c));
    }
    const auto atlas = makeFontAtlas(dejaVu(64), text);
    ASSERT_TRUE(atlas);
    EXPECT_GT(atlas->textureWidth * atlas->textureHeight, 256 * 256);
    EXPECT_EQ(atlas->textureWidth % 256, 0);
    EXPECT_EQ(atlas->textureHeight % 256, 0);
    // Columns never fall short of rows.
    EXPECT_GE(atlas->textureWidth, atlas->textureHeight);
    for (const auto& [glyph, entry] : atlas->glyphDescriptorMap) {
        EXPECT_GE(entry.topLeftTexCoord.x(), 0.0);
        EXPECT_LE(entry.bottomRightTexCoord.y(), 1.0);
    }
}

TEST(FontAtlasBuilderTest, AnAtlasRoundTripsThroughItsArchive)
{
    const auto atlas = makeFontAtlas(dejaVu(24), QStringLiteral("Round trip, 0123456789!"));
    ASSERT_TRUE(atlas);
    registerArchiveClasses();
    const QByteArray bytes = platform::archive::archivedData(
        platform::archive::ArchiveObject::codable(std::make_shared<FontAtlasCoding>(*atlas)));
    const platform::archive::ClassSet classes { FontAtlasCoding::className, GlyphDescriptorCoding::className,
        platform::archive::class_names::array, platform::archive::class_names::value };
    const auto decoded = FontAtlasCoding::fontAtlas(platform::archive::unarchivedObject(bytes, classes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, *atlas);
}

// The byte at a texture coordinate; a coordinate off the texture fails the test instead of reading elsewhere.
std::uint8_t texel(const std::vector<std::uint8_t>& bytes, const model::FontAtlas& atlas, QPointF texCoord)
{
    const double x = std::floor(texCoord.x() * static_cast<double>(atlas.textureWidth));
    const double y = std::floor(texCoord.y() * static_cast<double>(atlas.textureHeight));
    if (!(x >= 0 && y >= 0 && x < static_cast<double>(atlas.textureWidth)
            && y < static_cast<double>(atlas.textureHeight))) {
        ADD_FAILURE() << "texture coordinate off the texture: " << texCoord.x() << ", " << texCoord.y();
        return 0;
    }
    return bytes.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.textureWidth)
        + static_cast<std::size_t>(x));
}

TEST(FontAtlasBuilderTest, TheTextureHoldsADistanceFieldOfEachGlyph)
{
    const QFont font = dejaVu(20);
    const auto atlas = makeFontAtlas(font, QString(QChar(0x2588)) + QStringLiteral("."));
    ASSERT_TRUE(atlas);
    const auto bytes = renderAtlasBytes(*atlas, font);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(atlas->textureWidth * atlas->textureHeight));
    // A full block: its centre lies further inside than the margin reaches.
    const auto& bar = atlas->glyphDescriptorMap.at(glyphOf(font, QChar(0x2588)));
    const QPointF centre = (bar.topLeftTexCoord + bar.bottomRightTexCoord) / 2;
    // Deep inside the bar: far inside. Just outside its box by more than the margin: far outside.
    EXPECT_EQ(texel(bytes, *atlas, centre), 255);
    const double marginInTexture = atlas->margin / (2.0 * static_cast<double>(atlas->textureWidth));
    // The bar may lie at the texture's left edge: then look to its right.
    const double leftOfBar = bar.topLeftTexCoord.x() - 1.5 * marginInTexture;
    const double outside = leftOfBar >= 0 ? leftOfBar : bar.bottomRightTexCoord.x() + 1.5 * marginInTexture;
    EXPECT_EQ(texel(bytes, *atlas, QPointF(outside, centre.y())), 0);
    // On the outline the bytes pass through the middle of the range.
    const std::uint8_t onEdge = texel(bytes, *atlas, QPointF(bar.topLeftTexCoord.x(), centre.y()));
    EXPECT_GT(onEdge, 90);
    EXPECT_LT(onEdge, 170);
    // A grid cell without glyphs stays zero.
    EXPECT_EQ(bytes.back(), 0);
}

TEST(FontAtlasBuilderTest, GlyphsWithoutAnOutlineAreDrawnFromTheirImage)
{
    QFont emoji(QStringLiteral("Noto Color Emoji"));
    emoji.setPointSizeF(48);
    const QString grin = QStringLiteral("\U0001F355");
    const auto atlas = makeFontAtlas(emoji, grin);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->glyphDescriptorMap.size(), 1U);
    const auto bytes = renderAtlasBytes(*atlas, emoji);
    const auto& face = atlas->glyphDescriptorMap.begin()->second;
    EXPECT_GT(texel(bytes, *atlas, (face.topLeftTexCoord + face.bottomRightTexCoord) / 2), 200);
}

TEST(FontAtlasBuilderTest, DamagedEntriesAreSkippedNotRead)
{
    const QFont font = dejaVu(20);
    auto atlas = makeFontAtlas(font, QStringLiteral("I"));
    ASSERT_TRUE(atlas);
    atlas->glyphDescriptorMap[9000] = { QPointF(NAN, 0.1), QPointF(0.2, 0.2) };
    atlas->glyphDescriptorMap[9001] = { QPointF(7.5, 0.1), QPointF(8, 0.2) };
    atlas->glyphDescriptorMap[9002] = { QPointF(-3, -3), QPointF(0.2, 0.2) };
    EXPECT_NO_THROW(renderAtlasBytes(*atlas, font));
    model::FontAtlas huge = *atlas;
    huge.textureWidth = std::int64_t { 1 } << 40;
    EXPECT_TRUE(renderAtlasBytes(huge, font).empty());
}

std::shared_ptr<platform::gpu::Texture> waitFor(platform::async::Promise<std::shared_ptr<platform::gpu::Texture>> promise,
    std::exception_ptr& error)
{
    std::shared_ptr<platform::gpu::Texture> result;
    bool settled = false;
    promise.then([&](std::shared_ptr<platform::gpu::Texture> texture) {
        result = std::move(texture);
        settled = true;
    }).catchError([&](std::exception_ptr failure) {
        error = std::move(failure);
        settled = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!settled && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(settled);
    return result;
}

TEST(FontAtlasBuilderTest, TheTextureIsUploadedAsOneChannel)
{
    const QFont font = dejaVu(20);
    const auto atlas = makeFontAtlas(font, QStringLiteral("Tex"));
    ASSERT_TRUE(atlas);
    std::exception_ptr error;
    const auto texture = waitFor(makeTexture(*atlas, font), error);
    ASSERT_FALSE(error);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelFormat(), platform::gpu::PixelFormat::r8Unorm);
    std::vector<std::uint8_t> readBack(static_cast<std::size_t>(texture->width() * texture->height()));
    texture->getBytes(readBack.data(), texture->width());
    EXPECT_EQ(readBack, renderAtlasBytes(*atlas, font));
}

TEST(FontAtlasBuilderTest, AnEmptyAtlasGetsNoTexture)
{
    std::exception_ptr error;
    EXPECT_FALSE(waitFor(makeTexture(model::FontAtlas {}, dejaVu(20)), error));
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const FontAtlasException& failure) {
        EXPECT_EQ(failure.code(), FontAtlasError::nilTexture);
    }
}

} // namespace
} // namespace font_atlas
