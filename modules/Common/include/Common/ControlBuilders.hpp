#pragma once

#include <Common/Functional.hpp>
#include <Common/FunctionalKeyPaths.hpp>

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/Stepper.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/TextField.hpp>

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <concepts>
#include <functional>
#include <optional>

namespace common {

// The minimum and maximum size of a widget. Limits equal to a fixed size pin the widget; the
// unconstrained limits leave its size to its layout, size hint and size policy.
struct SizeLimits {
    QSize minimum;
    QSize maximum;

    static SizeLimits unconstrained() { return { QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) }; }
    bool operator==(const SizeLimits&) const = default;
};

inline const auto widgetSizeLimits = keyPath<QWidget>(
    [](const QWidget& widget) {
        return SizeLimits { widget.minimumSize(), widget.maximumSize() };
    },
    [](QWidget& widget, const SizeLimits& limits) {
        widget.setMinimumSize(limits.minimum);
        widget.setMaximumSize(limits.maximum);
    });

// Hands a widget's size over to the layout that places it: any size pinned earlier is released, so its
// size hint, size policy and the constraints a builder adds decide. Returns the same widget.
template <class View>
requires std::derived_from<View, QWidget> View* autoLayout(View* view)
{
    return pipe(view, setConstant(keyPathUpdater(widgetSizeLimits), SizeLimits::unconstrained()));
}

// The name of the colour of standard buttons among the application's named colours.
inline constexpr const char* standardButtonColorName = "standardButton";

// The control builders: each makes the widget layout-managed, configures it, pins the sizes listed with
// it and returns it. The one-argument forms take the parameters and return the configuring function.

// Title in the standard button colour, in the standard font of `fontSize`.
platform::ui::Button* makeStandardTextButton(platform::ui::Button* button, const QString& title, qreal fontSize);
std::function<platform::ui::Button*(platform::ui::Button*)> makeStandardTextButton(
    const QString& title, qreal fontSize);

// The named image, tinted with the standard button colour.
platform::ui::Button* makeStandardButton(platform::ui::Button* button, const QString& imageName);
std::function<platform::ui::Button*(platform::ui::Button*)> makeStandardButton(const QString& imageName);

// Standard font 15, left aligned; height 21.
platform::ui::Label* makeLabel(platform::ui::Label* label, const QString& text);
std::function<platform::ui::Label*(platform::ui::Label*)> makeLabel(const QString& text);

// One segment per title in order, and the selected index; height 28.
platform::ui::SegmentedControl* makeSegmentedControl(
    platform::ui::SegmentedControl* control, const QStringList& titles, int selectedIndex);
std::function<platform::ui::SegmentedControl*(platform::ui::SegmentedControl*)> makeSegmentedControl(
    const QStringList& titles, int selectedIndex);

// Minimum, maximum and value, set in that order; height 30.
platform::ui::Slider* makeSlider(platform::ui::Slider* slider, float minimum, float maximum, float value);
std::function<platform::ui::Slider*(platform::ui::Slider*)> makeSlider(float minimum, float maximum, float value);

// Minimum, maximum, value and step, set in that order; width 94, height 29.
platform::ui::Stepper* makeStepper(
    platform::ui::Stepper* stepper, double minimum, double maximum, double value, double step);
std::function<platform::ui::Stepper*(platform::ui::Stepper*)> makeStepper(
    double minimum, double maximum, double value, double step);

// The on state, with the default tint as the on colour; width 47, height 31.
platform::ui::Switch* makeSwitch(platform::ui::Switch* control, bool on);
std::function<platform::ui::Switch*(platform::ui::Switch*)> makeSwitch(bool on);

// Placeholder and text (absent clears them), standard font 14, text taken as typed, rounded border, a clear
// button while editing; height 30.
platform::ui::TextField* makeTextField(
    platform::ui::TextField* field, const std::optional<QString>& placeholder, const std::optional<QString>& text);
std::function<platform::ui::TextField*(platform::ui::TextField*)> makeTextField(
    const std::optional<QString>& placeholder, const std::optional<QString>& text);

} // namespace common
