#pragma once

#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>

#include <QString>

namespace composer_tools {

inline constexpr int panelLabelHeight = 16;

// A tool panel's caption: the standard font of 13 in medium weight, left aligned, 16 high.
platform::ui::Label* makePanelLabel(QWidget* parent, const QString& text);

// Lets the arrow keys step a slider by 1 % of its range (10 % with Shift), each press one whole touch (began,
// the new value, ended), so that stores bound to its touches take it as one edit.
void installSliderKeySteps(platform::ui::Slider* slider);

} // namespace composer_tools
