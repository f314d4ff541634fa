#pragma once

class QScreen;
class QWidget;

namespace platform::ui {

// The window that receives keyboard input: the active top-level main window, else whatever top-level
// window is active. Nothing when no window of the application is active, or when the active one is not on
// the given screen (by default the primary screen). GUI thread only.
QWidget* keyWindow();
QWidget* keyWindow(const QScreen* screen);

} // namespace platform::ui
