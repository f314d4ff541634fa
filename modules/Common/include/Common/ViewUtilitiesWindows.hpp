#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class QScreen;

namespace common {

// The application's key window: the active top-level window when it is on the main (primary) screen; none
// when no window is active or the active one is on another screen. Main thread.
QWidget* currentKeyWindow();

// Where a popover points: the widget it is anchored to and a rectangle in that widget's coordinates.
struct PopoverAnchor {
    QPointer<QWidget> sourceView;
    QRectF sourceRect;
};

// A transition between two screens while it is being prepared: the screen that starts it and, when the
// destination is shown as a popover, that popover's anchor.
struct Segue {
    const QWidget* source = nullptr;
    PopoverAnchor* destinationPopover = nullptr;
};

// Called by `receiver` while preparing a segue: a popover left without a source rectangle (all zero) by a
// segue that the receiver itself starts is anchored to the whole of its source view. Main thread.
void adjustPopoverSourceRect(const QWidget& receiver, const Segue* segue);

} // namespace common
