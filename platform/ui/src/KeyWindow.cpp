#include <platform/ui/KeyWindow.hpp>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

namespace {

QWidget* activeMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible() && widget->isActiveWindow()) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

QWidget* keyWindow()
{
    return keyWindow(QGuiApplication::primaryScreen());
}

QWidget* keyWindow(const QScreen* screen)
{
    if (screen == nullptr) {
        return nullptr;
    }
    QWidget* window = activeMainWindow();
    if (window == nullptr) {
        window = QApplication::activeWindow();
    }
    if (window == nullptr || window->screen() != screen) {
        return nullptr;
    }
    return window;
}

} // namespace platform::ui
