#pragma once

// The geometry headers use language features the meta-object compiler cannot read.
#ifndef Q_MOC_RUN
#include <platform/geometry/EdgeInsets.hpp>
#endif

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextEdit>

namespace platform::ui {

// A scrolling, editable plain text in one font, one colour and one paragraph alignment, wrapped at word
// boundaries (anywhere within a word longer than a line). Font sizes are layout units: one point of the font
// shows as one pixel, as texts are laid out everywhere else. Pasted text arrives as plain text.
class TextView : public QTextEdit {
    Q_OBJECT

public:
    explicit TextView(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // A null string empties the view.
    void setText(const QString& text);

    // The font as set, its size in layout units.
    QFont textFont() const { return textFont_; }
    void setTextFont(const QFont& font);

    QColor foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const QColor& color);

    Qt::Alignment paragraphAlignment() const { return paragraphAlignment_; }
    void setParagraphAlignment(Qt::Alignment alignment);

    // What fills the view behind the text (a colour or a pattern).
    QBrush backgroundBrush() const { return backgroundBrush_; }
    void setBackgroundBrush(const QBrush& brush);

    // Room kept free at the edges of the view, outside the scrolled text (the part a keyboard covers).
    geometry::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const geometry::EdgeInsets& inset);

    // Where the text's lines start inside the view: the document's margin on every side.
    geometry::EdgeInsets textContainerInset() const;

    // Lays the text out for the view's present size now, also before the view has ever been shown (a hidden
    // view's size reaches its text only once it shows).
    void layOutText();

    // Scrolls so that the insertion point (or the end of the selection) shows.
    void scrollSelectionToVisible() { ensureCursorVisible(); }
    // Takes the keyboard focus, as a user's click into the text would.
    void becomeFirstResponder();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFont();
    void applyAlignment();
    void applyColours();

    QFont textFont_;
    QColor foregroundColor_ = Qt::black;
    Qt::Alignment paragraphAlignment_ = Qt::AlignLeft | Qt::AlignAbsolute;
    QBrush backgroundBrush_ = QBrush(Qt::white);
    geometry::EdgeInsets contentInset_;
};

} // namespace platform::ui
