#pragma once

#include <platform/ui/Label.hpp>

#include <QPointer>
#include <QWidget>

#include <optional>

namespace record {

// "Recording in:" and the number of seconds left, side by side; the message ends 20 points before the view's
// trailing edge and the number starts 4 points after it.
class CountdownView : public QWidget {
    Q_OBJECT

public:
    static constexpr int fontSize = 24;
    static constexpr int minimumFontSize = 12;

    CountdownView();

    [[nodiscard]] std::optional<int> value() const { return value_; }
    // Touches the number's label only when what it shows changes.
    void setValue(std::optional<int> value);

    // "Recording in:" or "Capturing in:", shrunk to fit where the font runs too wide.
    void setMessage(const QString& message);

    [[nodiscard]] platform::ui::Label* messageLabel() const { return _messageLabel; }
    [[nodiscard]] platform::ui::Label* valueLabel() const { return _valueLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void fitMessage();

    QPointer<platform::ui::Label> _messageLabel;
    QPointer<platform::ui::Label> _valueLabel;
    std::optional<int> value_;
};

} // namespace record
