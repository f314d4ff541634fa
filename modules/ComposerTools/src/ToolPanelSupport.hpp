#pragma once

#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>

#include <QImage>
#include <QString>

#include <utility>

namespace composer_tools {

inline constexpr int panelLabelHeight = 16;

// A tool panel's caption: the standard font of 13 in medium weight, left aligned, 16 high.
platform::ui::Label* makePanelLabel(QWidget* parent, const QString& text);

// Lets the arrow keys step a slider by 1 % of its range (10 % with Shift), each press one whole touch (began,
// the new value, ended), so that stores bound to its touches take it as one edit.
void installSliderKeySteps(platform::ui::Slider* slider);

// A named image that the application ships; a missing one is a programming error (logic_error naming it).
QImage requiredNamedImage(const QString& name);
// A mask subtool's button images "<base>_small" and "<base>_large".
std::pair<QImage, QImage> maskButtonImages(const QString& base);

} // namespace composer_tools
