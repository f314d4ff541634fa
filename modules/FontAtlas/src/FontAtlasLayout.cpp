#include "FontAtlas/FontAtlasBuilder.hpp"
#include "FontAtlas/FontAtlasError.hpp"
#include "GlyphPacking.hpp"

#include <platform/text/Fonts.hpp>
#include <platform/text/TextLayout.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace font_atlas {

namespace {

constexpr int smallestStartSize = 32;
constexpr int largestSize = 256;

// Glyph indexes of the text as shaped in the font. Runs that fall back to another font are left out: their
// indexes name glyphs of a different font file.
std::set<std::uint16_t> glyphSet(const QFont& font, const QString& text)
{
    const QString family = platform::text::rawFont(font).familyName();
    std::set<std::uint16_t> glyphs;
    for (const auto& line : platform::text::layoutTextUnbounded(text, font)) {
        for (const auto& run : line.runs) {
            if (run.font.familyName() != family) {
                continue;
            }
            for (const auto& glyph : run.glyphs) {
                glyphs.insert(glyph.glyph);
            }
        }
    }
    return glyphs;
}

struct SizedPacking {
    int size = 0;
    double margin = 0;
    GlyphPacking packing;
};

std::optional<SizedPacking> packAtSize(const QFont& font, const std::set<std::uint16_t>& glyphs, int size)
{
    const QFont sized = platform::text::fontAtSize(font, size);
    const QRawFont raw = platform::text::rawFont(sized);
    const double margin = std::ceil(platform::text::advanceWidth(QStringLiteral("!"), sized)) * 0.5;
    std::vector<PaddedGlyph> padded;
    padded.reserve(glyphs.size());
    for (const std::uint16_t glyph : glyphs) {
        const QRectF ink = platform::text::glyphInkBounds(raw, glyph);
        const QRectF box = ink.isEmpty() ? QRectF(ink.topLeft(), QSizeF(0, 0)) : ink;
        padded.push_back({ glyph, box.adjusted(-margin, -margin, margin, margin) });
    }
    try {
        return SizedPacking { size, margin, packGlyphs(std::move(padded), margin) };
    } catch (const FontAtlasException&) {
        return std::nullopt;
    }
}

model::FontAtlas arrange(const SizedPacking& chosen)
{
    const auto [columns, rows] = tileGrid(chosen.packing.tileCount);
    model::FontAtlas atlas;
    atlas.fontSize = chosen.size;
    atlas.margin = chosen.margin;
    atlas.textureWidth = static_cast<std::int64_t>(columns) * textureTileSide;
    atlas.textureHeight = static_cast<std::int64_t>(rows) * textureTileSide;
    const double fullWidth = static_cast<double>(columns) * tileSide;
    const double fullHeight = static_cast<double>(rows) * tileSide;
    for (const auto& [glyph, locator] : chosen.packing.locators) {
        const QPointF origin(
            (locator.tileIndex % columns) * double(tileSide), (locator.tileIndex / columns) * double(tileSide));
        const QPointF topLeft = locator.topLeftTileCoord + origin;
        const QPointF bottomRight = locator.bottomRightTileCoord + origin;
        atlas.glyphDescriptorMap[glyph] = model::GlyphDescriptor {
            QPointF(topLeft.x() / fullWidth, topLeft.y() / fullHeight),
            QPointF(bottomRight.x() / fullWidth, bottomRight.y() / fullHeight) };
    }
    return atlas;
}

} // namespace

std::optional<model::FontAtlas> makeFontAtlas(const QFont& font, const QString& text)
{
    return makeFontAtlas(font, glyphSet(font, text));
}

std::optional<model::FontAtlas> makeFontAtlas(const QFont& font, const std::set<std::uint16_t>& glyphs)
{
    // Limited in floating point first: a huge size must not overflow the integer.
    const int start = static_cast<int>(std::min(2.0 * platform::text::descriptorSize(font), double(largestSize)));
    int size = std::max(start, smallestStartSize);

    std::optional<SizedPacking> best;
    for (; size >= 1; --size) {
        best = packAtSize(font, glyphs, size);
        if (best) {
            break;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const int tileCount = best->packing.tileCount;
    int lo = best->size;
    if (lo <= largestSize - 2) {
        int hi = largestSize;
        while (lo + 1 < hi) {
            const int mid = (lo + hi) / 2;
            auto packed = packAtSize(font, glyphs, mid);
            if (!packed) {
                hi = hi - 1;
            } else if (packed->packing.tileCount == tileCount) {
                lo = mid;
                best = std::move(packed);
            } else {
                hi = mid;
            }
        }
    }
    return arrange(*best);
}

} // namespace font_atlas
