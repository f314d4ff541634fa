#include <AnimatedTransitioning/TransitionTextView.hpp>

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <vector>

namespace animated_transitioning {

struct TextLayoutTransitionTextView::Glyph {
    std::uint16_t index = 0;
    QRectF inkBox; // y upwards from the baseline
    QPointF lineOrigin;
    QPointF location;
};

TextLayoutTransitionTextView::TextLayoutTransitionTextView(
    const QString& text, const QFont& font, const QRectF& frame, platform::geometry::EdgeInsets inset)
    : frame_(frame)
    , inset_(inset)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    double y = 0;
    const double width = frame.width() - inset.left - inset.right;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    for (int lineIndex = 0; lineIndex < layout.lineCount(); ++lineIndex) {
        const QTextLine line = layout.lineAt(lineIndex);
        const QPointF origin = line.position();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont rawFont = run.rawFont();
            const auto indexes = run.glyphIndexes();
            const auto positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                const QRectF box = rawFont.boundingRect(indexes[i]);
                // Qt's boxes run downwards from the baseline; flip them to the font's own upward sense.
                glyphs_.push_back({ static_cast<std::uint16_t>(indexes[i]),
                    QRectF(box.x(), -box.bottom(), box.width(), box.height()), origin, positions[i] - origin });
            }
        }
    }
}

TextLayoutTransitionTextView::~TextLayoutTransitionTextView() = default;

int TextLayoutTransitionTextView::glyphCount() const { return static_cast<int>(glyphs_.size()); }
bool TextLayoutTransitionTextView::isGlyphShown(int) const { return true; }
std::uint16_t TextLayoutTransitionTextView::glyph(int index) const { return glyphs_.at(index).index; }
QRectF TextLayoutTransitionTextView::glyphBoundingRect(int index) const { return glyphs_.at(index).inkBox; }
QPointF TextLayoutTransitionTextView::lineFragmentOrigin(int index) const { return glyphs_.at(index).lineOrigin; }
QPointF TextLayoutTransitionTextView::locationInLineFragment(int index) const { return glyphs_.at(index).location; }

} // namespace animated_transitioning
