#include "GlyphPacking.hpp"

#include "FontAtlas/FontAtlasBuilder.hpp"
#include "FontAtlas/FontAtlasError.hpp"

#include <algorithm>
#include <cmath>

namespace font_atlas {

GlyphNode::GlyphNode(QRectF rect)
    : rect_(rect)
{
}

bool GlyphNode::insert(std::uint16_t glyph, const QRectF& paddedRect)
{
    if (child0_ && child1_) {
        return child0_->insert(glyph, paddedRect) || child1_->insert(glyph, paddedRect);
    }
    if (glyph_) {
        return false;
    }
    const double w = paddedRect.width();
    const double h = paddedRect.height();
    if (w > rect_.width() || h > rect_.height()) {
        return false;
    }
    if (w == rect_.width() && h == rect_.height()) {
        glyph_ = glyph;
        return true;
    }
    const double dw = rect_.width() - w;
    const double dh = rect_.height() - h;
    const double x = rect_.x();
    const double y = rect_.y();
    if (dw > dh) {
        child0_ = std::make_unique<GlyphNode>(QRectF(x, y, w, rect_.height()));
        child1_ = std::make_unique<GlyphNode>(QRectF(x + w, y, rect_.width() - w, rect_.height()));
    } else {
        child0_ = std::make_unique<GlyphNode>(QRectF(x, y, rect_.width(), h));
        child1_ = std::make_unique<GlyphNode>(QRectF(x, y + h, rect_.width(), rect_.height() - h));
    }
    return child0_->insert(glyph, paddedRect);
}

void GlyphNode::collect(std::vector<std::pair<std::uint16_t, QRectF>>& occupied) const
{
    if (glyph_) {
        occupied.emplace_back(*glyph_, rect_);
    }
    if (child0_) {
        child0_->collect(occupied);
    }
    if (child1_) {
        child1_->collect(occupied);
    }
}

TileGrid tileGrid(int tileCount)
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(tileCount, 0)))));
    return { columns, columns >= 1 ? (tileCount + columns - 1) / columns : 0 };
}

GlyphPacking packGlyphs(std::vector<PaddedGlyph> glyphs, double margin)
{
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const PaddedGlyph& a, const PaddedGlyph& b) {
        return a.paddedRect.width() * a.paddedRect.height() > b.paddedRect.width() * b.paddedRect.height();
    });
    for (const auto& padded : glyphs) {
        if (padded.paddedRect.width() > tileSide || padded.paddedRect.height() > tileSide) {
            throw FontAtlasException(FontAtlasError::glyphTooBig);
        }
    }
    std::vector<std::unique_ptr<GlyphNode>> trees;
    for (const auto& padded : glyphs) {
        const bool placed = std::any_of(trees.begin(), trees.end(),
            [&padded](const auto& tree) { return tree->insert(padded.glyph, padded.paddedRect); });
        if (!placed) {
            trees.push_back(std::make_unique<GlyphNode>(QRectF(0, 0, tileSide, tileSide)));
            trees.back()->insert(padded.glyph, padded.paddedRect);
        }
    }
    GlyphPacking packing;
    packing.tileCount = static_cast<int>(trees.size());
    std::vector<std::pair<std::uint16_t, QRectF>> occupied;
    for (std::size_t tile = 0; tile < trees.size(); ++tile) {
        occupied.clear();
        trees[tile]->collect(occupied);
        for (const auto& [glyph, rect] : occupied) {
            packing.locators[glyph] = GlyphLocator { static_cast<int>(tile),
                QPointF(rect.left() + margin, rect.top() + margin),
                QPointF(rect.right() - margin, rect.bottom() - margin) };
        }
    }
    return packing;
}

} // namespace font_atlas
