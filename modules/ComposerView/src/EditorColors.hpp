#pragma once

#include <platform/ui/Appearance.hpp>

#include <QColor>

class QWidget;

namespace composer_view {

// A colour the editor ships with, in the appearance; a missing one is a broken build.
[[nodiscard]] QColor requiredColor(const char* name, platform::ui::Appearance appearance);
// Fills the view's background with the colour.
void fillBackground(QWidget* view, const QColor& color);

} // namespace composer_view
