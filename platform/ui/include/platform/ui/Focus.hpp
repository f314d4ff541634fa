#pragma once

class QWidget;

namespace platform::ui {

// Whether the keyboard focus of the widget's window is on the widget or on one of its descendants.
[[nodiscard]] bool holdsFocus(const QWidget& view);

// Puts the keyboard focus into a screen that has just come up, so that its keys work without a click: on its first
// widget that takes focus with Tab, or on the view itself when none does. Nothing when the focus is inside already.
void focusInto(QWidget& view);

} // namespace platform::ui
