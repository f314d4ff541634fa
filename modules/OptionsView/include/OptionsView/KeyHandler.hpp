#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>

class QWidget;

namespace options_view {

// Runs `action` when a key press with exactly these modifiers reaches `view`, directly or passed up from a
// child that left it unused. Unlike a shortcut it works whether or not the window is the active one.
void handleKey(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<void()> action);

} // namespace options_view
