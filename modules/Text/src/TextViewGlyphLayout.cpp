#include <Text/TextViewGlyphLayout.hpp>

#include <platform/text/Fonts.hpp>

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace text {

TextViewGlyphLayout::TextViewGlyphLayout(platform::ui::TextView& textView, const QWidget& root)
    : frame_(QRectF(textView.mapTo(&root, QPoint(0, 0)), textView.size()))
    , inset_(textView.textContainerInset())
{
    textView.layOutText();
    const QTextDocument& document = *textView.document();
    QAbstractTextDocumentLayout& documentLayout = *document.documentLayout();
    // Container coordinates start inside the margin; what is scrolled away lies above.
    const QPointF container(inset_.left, inset_.top + textView.verticalScrollBar()->value());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Asking for the block's box lays it out.
        const QPointF blockOrigin = documentLayout.blockBoundingRect(block).topLeft() - container;
        const QTextLayout* layout = block.layout();
        for (int lineIndex = 0; layout != nullptr && lineIndex < layout->lineCount(); ++lineIndex) {
            const QTextLine line = layout->lineAt(lineIndex);
            const QPointF lineOrigin = blockOrigin + line.position();
            for (const QGlyphRun& run : line.glyphRuns()) {
                const QRawFont font = run.rawFont();
                const auto indexes = run.glyphIndexes();
                const auto positions = run.positions();
                for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
                    const auto glyph = static_cast<std::uint16_t>(indexes[i]);
                    const QRectF box = platform::text::glyphInkBounds(font, glyph);
                    glyphs_.push_back({ glyph, QRectF(box.x(), -box.bottom(), box.width(), box.height()),
                        lineOrigin, blockOrigin + positions[i] - lineOrigin });
                }
            }
        }
    }
}

} // namespace text
