#pragma once

#include <QFont>
#include <QPainterPath>
#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace platform::text {

// Sizes are in layout units (one point of the layout rectangle); layouts run at 72 dots per inch so that a
// point and a pixel of a font are the same length on every machine.

// The size a descriptor carries: its point size, or its pixel size when only that is set; 0 when it has none.
double descriptorSize(const QFont& descriptor);

// The descriptor's font at `size` units; a size of 0 or below keeps the descriptor's own size.
QFont fontAtSize(const QFont& descriptor, double size);

// The glyph source of a font at its size (glyph indices, ink boxes, outlines).
QRawFont rawFont(const QFont& font);

// True when the font database has the descriptor's family itself rather than a substitute.
bool hasExactFamily(const QFont& descriptor);

// The typographic advance of a string set in the font, in units.
double advanceWidth(const QString& text, const QFont& font);

// A glyph's ink box relative to its baseline origin, y downwards: of its outline, or of its image for fonts of
// bitmap glyphs (colour emoji); empty for glyphs without ink.
QRectF glyphInkBounds(const QRawFont& font, std::uint16_t glyph);

// A glyph's outline relative to its baseline origin, y downwards; empty for glyphs without an outline (blank
// glyphs, and glyphs drawn from images).
QPainterPath glyphOutline(const QRawFont& font, std::uint16_t glyph);

// A glyph as the font draws it, in premultiplied ARGB, and where the image's top-left corner lies relative to
// the baseline origin (y downwards). For glyphs without an outline; a null image when the glyph draws nothing or
// when its box exceeds 8192 units.
struct GlyphImage {
    QImage image;
    QPointF topLeft;
};
GlyphImage glyphImage(const QRawFont& font, std::uint16_t glyph);

} // namespace platform::text
