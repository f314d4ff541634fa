#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QPalette;

namespace platform::ui {

// Light or dark look of the application. There is no colour-scheme query to ask, so the appearance follows
// the palette: a dark window colour means the dark appearance.
enum class Appearance { light, dark };

Appearance appearanceOf(const QPalette& palette);
// The appearance of the application's palette.
Appearance currentAppearance();

// Named colours that differ between appearances. A colour file holds one colour for both, or two separated
// by white space: the light one, then the dark one ("#000000 #ffffff").
std::optional<QColor> namedColor(const QString& name, Appearance appearance);

} // namespace platform::ui
