#include <Common/ViewUtilitiesWindows.hpp>

#include "ViewUtilitiesMainThread.hpp"

#include <platform/ui/KeyWindow.hpp>

#include <QGuiApplication>

namespace common {

QWidget* currentKeyWindow()
{
    assertMainThread();
    // A desktop has one "scene" per screen: the active window on the main screen is key.
    return platform::ui::keyWindow(QGuiApplication::primaryScreen());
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
