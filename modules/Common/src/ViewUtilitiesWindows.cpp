#include <Common/ViewUtilitiesWindows.hpp>

#include "ViewUtilitiesMainThread.hpp"

#include <QApplication>
#include <QScreen>

namespace common {

QWidget* keyWindowOnScreen(const QWidgetList& windows, const QScreen* mainScreen)
{
    // A desktop has one "scene" per screen: the windows on the main screen, of which the active one is key.
    for (QWidget* window : windows) {
        if (window && window->isWindow() && window->screen() == mainScreen && window->isActiveWindow()) {
            return window;
        }
    }
    return nullptr;
}

QWidget* currentKeyWindow()
{
    assertMainThread();
    return keyWindowOnScreen(QApplication::topLevelWidgets(), QGuiApplication::primaryScreen());
}

void adjustPopoverSourceRect(const QWidget& receiver, const Segue* segue)
{
    assertMainThread();
    if (!segue || !segue->destinationPopover || !segue->destinationPopover->sourceView) {
        return;
    }
    PopoverAnchor& anchor = *segue->destinationPopover;
    const QRectF& rect = anchor.sourceRect;
    const bool isZero = rect.x() == 0.0 && rect.y() == 0.0 && rect.width() == 0.0 && rect.height() == 0.0;
    if (isZero && segue->source == &receiver) {
        anchor.sourceRect = QRectF(anchor.sourceView->rect());
    }
}

} // namespace common
