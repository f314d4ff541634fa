#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace font_atlas {

// A glyph's ink box inside its tile, in tile pixels, y downwards.
struct GlyphLocator {
    int tileIndex = 0;
    QPointF topLeftTileCoord;
    QPointF bottomRightTileCoord;

    friend bool operator==(const GlyphLocator&, const GlyphLocator&) = default;
};

// One node of a packing tree: free (no glyph, no children), occupied (a glyph) or split (two children).
class GlyphNode {
public:
    explicit GlyphNode(QRectF rect);

    // Places the padded rectangle's size somewhere in this subtree; false when it does not fit.
    bool insert(std::uint16_t glyph, const QRectF& paddedRect);

    // Depth first (node, child0, child1): every occupied node's glyph and rectangle.
    void collect(std::vector<std::pair<std::uint16_t, QRectF>>& occupied) const;

    [[nodiscard]] const QRectF& rect() const { return rect_; }

private:
    QRectF rect_;
    std::optional<std::uint16_t> glyph_;
    std::unique_ptr<GlyphNode> child0_;
    std::unique_ptr<GlyphNode> child1_;
};

struct PaddedGlyph {
    std::uint16_t glyph = 0;
    QRectF paddedRect;
};

struct GlyphPacking {
    int tileCount = 0;
    std::map<std::uint16_t, GlyphLocator> locators;
};

// The grid of tiles in the texture: ceil(sqrt(tiles)) columns and as many rows as needed.
struct TileGrid {
    int columns = 0;
    int rows = 0;
};
TileGrid tileGrid(int tileCount);

// Packs the glyphs, largest padded area first (stable), into as many 512 x 512 trees as needed. Throws
// FontAtlasException(glyphTooBig) when a padded rectangle is wider or taller than a tile.
GlyphPacking packGlyphs(std::vector<PaddedGlyph> glyphs, double margin);

} // namespace font_atlas
