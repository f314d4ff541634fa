#include <Common/ControlBuilders.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/StandardColors.hpp>

namespace common {

namespace {

QColor standardButtonColor()
{
    // Without the application's colour, buttons keep the default tint, as an untinted control would.
    return platform::ui::namedColor(QString::fromLatin1(standardButtonColorName))
        .value_or(platform::ui::defaultTintColor());
}

template <class Control> Control* fixHeight(Control* control, int height)
{
    control->setFixedHeight(height);
    return control;
}

} // namespace

platform::ui::Button* makeStandardTextButton(platform::ui::Button* button, const QString& title, qreal fontSize)
{
    autoLayout(button);
    button->setText(title);
    button->setTitleColor(standardButtonColor());
    button->setFont(platform::ui::systemFont(fontSize));
    return button;
}

std::function<platform::ui::Button*(platform::ui::Button*)> makeStandardTextButton(const QString& title, qreal fontSize)
{
    return [title, fontSize](platform::ui::Button* button) { return makeStandardTextButton(button, title, fontSize); };
}

platform::ui::Button* makeStandardButton(platform::ui::Button* button, const QString& imageName)
{
    autoLayout(button);
    button->setImage(platform::ui::namedImage(imageName));
    button->setTintColor(standardButtonColor());
    return button;
}

std::function<platform::ui::Button*(platform::ui::Button*)> makeStandardButton(const QString& imageName)
{
    return [imageName](platform::ui::Button* button) { return makeStandardButton(button, imageName); };
}

platform::ui::Label* makeLabel(platform::ui::Label* label, const QString& text)
{
    autoLayout(label);
    label->setFont(platform::ui::systemFont(15));
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return fixHeight(label, 21);
}

std::function<platform::ui::Label*(platform::ui::Label*)> makeLabel(const QString& text)
{
    return [text](platform::ui::Label* label) { return makeLabel(label, text); };
}

platform::ui::SegmentedControl* makeSegmentedControl(
    platform::ui::SegmentedControl* control, const QStringList& titles, int selectedIndex)
{
    autoLayout(control);
    for (int index = 0; index < titles.size(); ++index) {
        control->insertSegment(titles[index], index);
    }
    control->setSelectedIndex(selectedIndex);
    return fixHeight(control, 28);
}

std::function<platform::ui::SegmentedControl*(platform::ui::SegmentedControl*)> makeSegmentedControl(
    const QStringList& titles, int selectedIndex)
{
    return [titles, selectedIndex](platform::ui::SegmentedControl* control) {
        return makeSegmentedControl(control, titles, selectedIndex);
    };
}

platform::ui::Slider* makeSlider(platform::ui::Slider* slider, float minimum, float maximum, float value)
{
    autoLayout(slider);
    slider->setMinimumValue(minimum);
    slider->setMaximumValue(maximum);
    slider->setCurrentValue(value);
    return fixHeight(slider, 30);
}

std::function<platform::ui::Slider*(platform::ui::Slider*)> makeSlider(float minimum, float maximum, float value)
{
    return
        [minimum, maximum, value](platform::ui::Slider* slider) { return makeSlider(slider, minimum, maximum, value); };
}

platform::ui::Stepper* makeStepper(
    platform::ui::Stepper* stepper, double minimum, double maximum, double value, double step)
{
    autoLayout(stepper);
    stepper->setMinimumValue(minimum);
    stepper->setMaximumValue(maximum);
    stepper->setValue(value);
    stepper->setStepValue(step);
    stepper->setFixedSize(94, 29);
    return stepper;
}

std::function<platform::ui::Stepper*(platform::ui::Stepper*)> makeStepper(
    double minimum, double maximum, double value, double step)
{
    return [minimum, maximum, value, step](
               platform::ui::Stepper* stepper) { return makeStepper(stepper, minimum, maximum, value, step); };
}

platform::ui::Switch* makeSwitch(platform::ui::Switch* control, bool on)
{
    autoLayout(control);
    control->setChecked(on);
    control->setOnColor(platform::ui::defaultTintColor());
    control->setFixedSize(47, 31);
    return control;
}

std::function<platform::ui::Switch*(platform::ui::Switch*)> makeSwitch(bool on)
{
    return [on](platform::ui::Switch* control) { return makeSwitch(control, on); };
}

platform::ui::TextField* makeTextField(
    platform::ui::TextField* field, const std::optional<QString>& placeholder, const std::optional<QString>& text)
{
    autoLayout(field);
    field->setPlaceholderText(placeholder.value_or(QString()));
    field->setText(text.value_or(QString()));
    field->setFont(platform::ui::systemFont(14));
    field->setAutocorrectionEnabled(false);
    field->setAutoCapitalizationEnabled(false);
    field->setBorderStyle(platform::ui::TextField::BorderStyle::roundedRect);
    field->setClearButtonVisibility(platform::ui::TextField::ClearButtonVisibility::whileEditing);
    return fixHeight(field, 30);
}

std::function<platform::ui::TextField*(platform::ui::TextField*)> makeTextField(
    const std::optional<QString>& placeholder, const std::optional<QString>& text)
{
    return [placeholder, text](platform::ui::TextField* field) { return makeTextField(field, placeholder, text); };
}

} // namespace common
