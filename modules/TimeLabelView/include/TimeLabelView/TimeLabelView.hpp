#pragma once

#include <platform/ui/Label.hpp>

#include <QColor>
#include <QWidget>

#include <optional>

namespace time_label_view {

// A tick shown as whole seconds (the tick over 60) in one label and the ticks left over (0 to 59, two
// digits) in a second, smaller one. Setting the tick repeatedly within one pass of the event loop updates the
// labels once.
class TimeLabelView : public QWidget {
    Q_OBJECT

public:
    // No colour means the named colour "standardLabel" of the current appearance, which must exist. The starting
    // tick shows at once.
    TimeLabelView(std::optional<QColor> textColor, int tick, QWidget* parent = nullptr);

    int tick() const { return tick_; }
    // A negative tick changes nothing.
    void setTick(int tick);

    platform::ui::Label* secondsLabel() const { return secondsLabel_; }
    platform::ui::Label* ticksLabel() const { return ticksLabel_; }

signals:
    // After the labels have been brought up to date.
    void labelsUpdated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateLabels();
    void applyTextColor();

    std::optional<QColor> textColor_;
    int tick_;
    bool updatePending_ = false;
    platform::ui::Label* secondsLabel_;
    platform::ui::Label* ticksLabel_;
};

} // namespace time_label_view
