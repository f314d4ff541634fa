#pragma once

#include <platform/reactive/Observable.hpp>

#include <QLineEdit>

namespace platform::ui {

// A one-line text entry with a choice of border and of when its clear button shows. Typing emits the
// toolkit's textEdited; finishing an edit emits editingFinished.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    enum class BorderStyle { none, line, roundedRect };
    enum class ClearButtonVisibility { never, whileEditing, always };

    explicit TextField(QWidget* parent = nullptr);

    // The text after each change the user types (changes made through setText are not included).
    reactive::Observable<QString> textEdits() const;
    // The text each time an edit ends (return pressed or focus lost).
    reactive::Observable<QString> editingEnds() const;

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);

    ClearButtonVisibility clearButtonVisibility() const { return clearButtonVisibility_; }
    void setClearButtonVisibility(ClearButtonVisibility visibility);

    // Both are hints to the input method; off means the text is taken exactly as typed.
    bool isAutocorrectionEnabled() const;
    void setAutocorrectionEnabled(bool enabled);
    bool isAutoCapitalizationEnabled() const;
    void setAutoCapitalizationEnabled(bool enabled);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateClearButton(bool editing);
    void setInputHint(Qt::InputMethodHint hint, bool on);

    BorderStyle borderStyle_ = BorderStyle::line;
    ClearButtonVisibility clearButtonVisibility_ = ClearButtonVisibility::never;
};

} // namespace platform::ui
