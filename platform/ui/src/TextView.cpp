#include <platform/ui/TextView.hpp>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace platform::ui {

TextView::TextView(QWidget* parent)
    : QTextEdit(parent)
    , textFont_(font())
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setParagraphAlignment(paragraphAlignment_);
    applyColours();
}

void TextView::setText(const QString& text)
{
    setPlainText(text);
    applyAlignment();
}

void TextView::setTextFont(const QFont& font)
{
    textFont_ = font;
    applyFont();
}

void TextView::applyFont()
{
    // Points of the font are layout units, shown one to a pixel whatever the screen's dots per inch.
    QFont shown(textFont_);
    const double dotsPerInch = logicalDpiY() > 0 ? logicalDpiY() : 72;
    if (textFont_.pointSizeF() > 0) {
        shown.setPointSizeF(textFont_.pointSizeF() * 72.0 / dotsPerInch);
    }
    shown.setHintingPreference(QFont::PreferNoHinting);
    setFont(shown);
}

void TextView::setForegroundColor(const QColor& color)
{
    foregroundColor_ = color;
    applyColours();
}

void TextView::setParagraphAlignment(Qt::Alignment alignment)
{
    paragraphAlignment_ = alignment;
    applyAlignment();
}

void TextView::applyAlignment()
{
    // The layout takes each paragraph's own alignment; paragraphs typed later copy the one they split from.
    QTextCursor everything(document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(paragraphAlignment_);
    everything.mergeBlockFormat(format);
}

void TextView::setBackgroundBrush(const QBrush& brush)
{
    backgroundBrush_ = brush;
    applyColours();
}

void TextView::applyColours()
{
    QPalette colours = palette();
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        colours.setColor(group, QPalette::Text, foregroundColor_);
        colours.setBrush(group, QPalette::Base, backgroundBrush_);
    }
    setPalette(colours);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void TextView::setContentInset(const geometry::EdgeInsets& inset)
{
    contentInset_ = inset;
    setViewportMargins(static_cast<int>(std::lround(inset.left)), static_cast<int>(std::lround(inset.top)),
        static_cast<int>(std::lround(inset.right)), static_cast<int>(std::lround(inset.bottom)));
}

geometry::EdgeInsets TextView::textContainerInset() const
{
    const double margin = document()->documentMargin();
    return { margin, margin, margin, margin };
}

void TextView::layOutText()
{
    // A view never shown has not passed its width on to its text yet.
    if (document()->textWidth() != viewport()->width()) {
        document()->setTextWidth(viewport()->width());
    }
    // Asking for the whole document's size lays every block out.
    document()->documentLayout()->documentSize();
}

void TextView::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
}

void TextView::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // A new palette (another appearance) keeps the view's own colours.
    if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Text) != foregroundColor_) {
        applyColours();
    }
}

} // namespace platform::ui
