#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform::text {

enum class ParagraphAlignment { left, right, center, justified, natural };

// The alignment as Qt's text classes take it (left and right absolute, natural the leading edge).
Qt::Alignment qtAlignment(ParagraphAlignment alignment);

// One glyph as laid out: its index in the run's font, its baseline origin and its ink box, both in the
// coordinates of the layout rectangle (y downwards; the rectangle's top edge is its minY).
struct LaidOutGlyph {
    std::uint16_t glyph = 0;
    QPointF position;
    QRectF imageBounds;
};

// Consecutive glyphs of one line set in one font.
struct GlyphRun {
    QRawFont font;
    std::vector<LaidOutGlyph> glyphs;
};

struct TextLine {
    // The line's baseline origin in the coordinates of the layout rectangle.
    QPointF origin;
    std::vector<GlyphRun> runs;
};

// Sets the text in the font inside the rectangle: lines wrap at its width and a line that would reach below
// its bottom is not set, like a frame of a framesetter. Lines in order, runs in order within a line. Each
// paragraph takes its direction from its first strong character, and natural alignment follows it (a Hebrew or
// Arabic paragraph is set against the right edge).
std::vector<TextLine> layoutText(const QString& text, const QFont& font, ParagraphAlignment alignment,
    const QRectF& rect);

// The size the text fills when set no wider than `maximumWidth` and without a height limit: the widest line and
// the bottom of the last line. Set by layoutText in a rectangle of this size, the text breaks into exactly the
// same lines. Empty for an empty text.
QSizeF fittingSize(const QString& text, const QFont& font, double maximumWidth);

// Sets the text without a width or height limit (lines only break at line separators).
std::vector<TextLine> layoutTextUnbounded(const QString& text, const QFont& font);

} // namespace platform::text
