#pragma once

#include <platform/testing/DisplayLock.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace platform::testing {

// Tests run in parallel processes on one X server, and only one window there can hold the input focus.
// A test that needs its window to be the active one holds this lock for its duration, so that such tests
// take turns instead of taking the focus from each other.
// A test that also holds the ClipboardLock takes that one first.
class FocusLock {
public:
    FocusLock()
        : lock_(QStringLiteral("focus"))
    {
    }

private:
    DisplayLock lock_;
};

// Shows the window and asks for the focus again until it is active: on a loaded machine, or when another
// process's window was shown meanwhile, one request may not be enough. Gives up after a minute: the bound only
// catches a window that never comes, a display serving eight test processes can take many seconds.
inline bool showActive(QWidget& window)
{
    window.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        window.raise();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 1000)) {
            return true;
        }
    }
    return false;
}

// Where the keys of `widget`'s window go once it is active. Another test process may hold the display's activation
// at any moment, which empties QApplication::focusWidget() but not this.
inline QWidget* keysOf(const QWidget& widget)
{
    return widget.window()->focusWidget();
}

// A key typed into `target` as its window's shortcuts see it. Tests share one display and another test's window may
// take the activation at any time, so the target's window is made the active one right before the key.
inline void keyClickActive(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QApplication::setActiveWindow(target->window());
    QTest::keyClick(target, key, modifiers);
}

// A key typed where `window`'s keys go, with the window made the active one first. False when no widget of the
// window has the keyboard.
inline bool typeIntoWindow(const QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keysOf(window);
    if (target == nullptr) {
        return false;
    }
    keyClickActive(target, key, modifiers);
    return true;
}

// A click on `target` as the window system delivers it to a window it has just activated for the click: what
// follows the keyboard (a popover that gives the keys back when it closes) sees it as a user's click.
inline void clickActive(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
{
    QApplication::setActiveWindow(target->window());
    QTest::mouseClick(target, button);
}

// The window's pixels as the screen shows them (the GPU's views show only there). The tests' display has no window
// manager, so a window another test process shows later covers this one: it is raised and its uncovered part
// repainted first. A caller that looks for a picture polls, as one raise may race another window.
inline QImage screenPixels(QWidget& window)
{
    window.raise();
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace platform::testing
