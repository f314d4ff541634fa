#include "FontAtlas/FontAtlasError.hpp"
#include "GlyphPacking.hpp"

#include <gtest/gtest.h>

namespace font_atlas {
namespace {

TEST(GlyphPackingTest, NodesSplitAlongTheLargerLeftoverAndFillExactFits)
{
    GlyphNode wide(QRectF(0, 0, 512, 512));
    ASSERT_TRUE(wide.insert(1, QRectF(0, 0, 100, 300)));
    ASSERT_TRUE(wide.insert(2, QRectF(0, 0, 100, 300)));
    std::vector<std::pair<std::uint16_t, QRectF>> occupied;
    wide.collect(occupied);
    // dw 412 > dh 212: a vertical split, so the second glyph sits to the right of the first.
    ASSERT_EQ(occupied.size(), 2U);
    EXPECT_EQ(occupied[0], std::make_pair(std::uint16_t { 1 }, QRectF(0, 0, 100, 300)));
    EXPECT_EQ(occupied[1], std::make_pair(std::uint16_t { 2 }, QRectF(100, 0, 100, 300)));

    GlyphNode square(QRectF(0, 0, 512, 512));
    ASSERT_TRUE(square.insert(7, QRectF(0, 0, 12, 12)));
    ASSERT_TRUE(square.insert(8, QRectF(0, 0, 500, 12)));
    occupied.clear();
    square.collect(occupied);
    // Equal leftovers split horizontally: the first glyph's row is 12 high and the wide glyph fits beside it.
    EXPECT_EQ(occupied[1], std::make_pair(std::uint16_t { 8 }, QRectF(12, 0, 500, 12)));

    GlyphNode exact(QRectF(0, 0, 512, 512));
    EXPECT_TRUE(exact.insert(3, QRectF(-5, -5, 512, 512)));
    EXPECT_FALSE(exact.insert(4, QRectF(0, 0, 1, 1)));
    GlyphNode small(QRectF(0, 0, 512, 512));
    EXPECT_FALSE(small.insert(5, QRectF(0, 0, 513, 10)));
}

TEST(GlyphPackingTest, LargestFirstIntoAsManyTilesAsNeeded)
{
    std::vector<PaddedGlyph> glyphs;
    // Five 300 x 300 glyphs: no two share a tile.
    for (std::uint16_t glyph = 10; glyph < 15; ++glyph) {
        glyphs.push_back({ glyph, QRectF(0, 0, 300, 300) });
    }
    glyphs.push_back({ 99, QRectF(0, 0, 40, 40) });
    const GlyphPacking packing = packGlyphs(glyphs, 4);
    EXPECT_EQ(packing.tileCount, 5);
    EXPECT_EQ(packing.locators.at(10), (GlyphLocator { 0, QPointF(4, 4), QPointF(296, 296) }));
    EXPECT_EQ(packing.locators.at(14).tileIndex, 4);
    // The small glyph comes last and takes the first tile with room.
    EXPECT_EQ(packing.locators.at(99).tileIndex, 0);
}

TEST(GlyphPackingTest, TooBigIsAnErrorAndExactlyATileFits)
{
    EXPECT_EQ(packGlyphs({ { 1, QRectF(0, 0, 512, 512) } }, 2).tileCount, 1);
    for (const QRectF& rect : { QRectF(0, 0, 512.5, 10), QRectF(0, 0, 10, 600) }) {
        try {
            packGlyphs({ { 1, rect } }, 2);
            ADD_FAILURE() << "packed " << rect.width() << " x " << rect.height();
        } catch (const FontAtlasException& error) {
            EXPECT_EQ(error.code(), FontAtlasError::glyphTooBig);
        }
    }
    EXPECT_EQ(packGlyphs({}, 2).tileCount, 0);
}

TEST(GlyphPackingTest, TilesFormANearlySquareGrid)
{
    struct Case {
        int tiles;
        int columns;
        int rows;
    };
    for (const Case& c : { Case { 0, 0, 0 }, Case { 1, 1, 1 }, Case { 2, 2, 1 }, Case { 3, 2, 2 },
             Case { 4, 2, 2 }, Case { 5, 3, 2 }, Case { 10, 4, 3 } }) {
        const TileGrid grid = tileGrid(c.tiles);
        EXPECT_EQ(grid.columns, c.columns) << c.tiles;
        EXPECT_EQ(grid.rows, c.rows) << c.tiles;
    }
}

} // namespace
} // namespace font_atlas
