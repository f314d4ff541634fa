#include <platform/ui/TextField.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QPointer>

namespace platform::ui {

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
{
}

reactive::Observable<QString> TextField::textEdits() const
{
    return signalStream<QString>(this, &QLineEdit::textEdited, [](const QString& text) { return text; });
}

reactive::Observable<QString> TextField::editingEnds() const
{
    return signalStream<QString>(this, &QLineEdit::editingFinished,
        [field = QPointer<const TextField>(this)] { return field ? field->text() : QString(); });
}

void TextField::setBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    switch (style) {
    case BorderStyle::none:
        setFrame(false);
        setStyleSheet(QString());
        break;
    case BorderStyle::line:
        setFrame(true);
        setStyleSheet(QString());
        break;
    case BorderStyle::roundedRect:
        setFrame(true);
        setStyleSheet(QStringLiteral(
            "platform--ui--TextField { border: 1px solid palette(mid); border-radius: 5px; padding: 0 4px; }"));
        break;
    }
}

void TextField::setClearButtonVisibility(ClearButtonVisibility visibility)
{
    clearButtonVisibility_ = visibility;
    updateClearButton(hasFocus());
}

bool TextField::isAutocorrectionEnabled() const
{
    return !inputMethodHints().testFlag(Qt::ImhNoPredictiveText);
}

void TextField::setAutocorrectionEnabled(bool enabled)
{
    setInputHint(Qt::ImhNoPredictiveText, !enabled);
}

bool TextField::isAutoCapitalizationEnabled() const
{
    return !inputMethodHints().testFlag(Qt::ImhNoAutoUppercase);
}

void TextField::setAutoCapitalizationEnabled(bool enabled)
{
    setInputHint(Qt::ImhNoAutoUppercase, !enabled);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    updateClearButton(true);
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    updateClearButton(false);
}

void TextField::updateClearButton(bool editing)
{
    switch (clearButtonVisibility_) {
    case ClearButtonVisibility::never:
        setClearButtonEnabled(false);
        break;
    case ClearButtonVisibility::whileEditing:
        setClearButtonEnabled(editing);
        break;
    case ClearButtonVisibility::always:
        setClearButtonEnabled(true);
        break;
    }
}

void TextField::setInputHint(Qt::InputMethodHint hint, bool on)
{
    Qt::InputMethodHints hints = inputMethodHints();
    hints.setFlag(hint, on);
    setInputMethodHints(hints);
}

} // namespace platform::ui
