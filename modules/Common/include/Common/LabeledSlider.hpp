#pragma once

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>

#include <QWidget>

class QGridLayout;

namespace common {

// A slider row: the title and the value above, the slider between a minus and a plus button below. The value
// label follows the slider as the user moves it. The step buttons do nothing by themselves: the owner binds
// them.
class LabeledSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr int narrowStepButtonWidth = 28;
    static constexpr int wideStepButtonWidth = 36;

    LabeledSlider(const QString& title, bool isPercent, float minimumValue, float maximumValue, float increment,
        QWidget* parent = nullptr);

    platform::ui::Slider* slider() const { return slider_; }
    platform::ui::Button* decrementButton() const { return decrementButton_; }
    platform::ui::Button* incrementButton() const { return incrementButton_; }
    platform::ui::Label* titleLabel() const { return titleLabel_; }
    platform::ui::Label* valueLabel() const { return valueLabel_; }
    float increment() const { return increment_; }

    float value() const { return slider_->currentValue(); }
    // Clamped to the slider's range; when that differs from the slider's value, the slider (silently) and the
    // value label change.
    void setValue(float value);

    // True: step buttons 28 wide and the title 2 points in; false: 36 wide and 10 in. The buttons show either way.
    void setStepButtonsVisible(bool visible);

    // The value label's text for a slider value ("%1.0f", or "%1.0f%%" for percentages).
    virtual QString valueText(float value) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshValueLabel();
    void applyLabelColors();

    bool isPercent_;
    float increment_;
    platform::ui::Label* titleLabel_;
    platform::ui::Label* valueLabel_;
    platform::ui::Slider* slider_;
    platform::ui::Button* decrementButton_;
    platform::ui::Button* incrementButton_;
    QGridLayout* layout_;
};

} // namespace common
