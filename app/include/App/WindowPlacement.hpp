#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

class QWidget;

namespace app {

// A top-level window's place between runs: its size and position when not maximised (as the platform reports
// them, without a window manager's frame) and whether it was maximised.
[[nodiscard]] QByteArray savedPlacement(const QWidget& window);

// Gives the window back a place saved by savedPlacement before it shows, fitted to the screens there are now.
// False, leaving the window as it is, when `saved` holds no place.
bool restorePlacement(QWidget& window, const QByteArray& saved);

// Where a window last at `saved` goes on screens whose usable areas are `availableAreas` (the primary one
// first): where it was when it fits on the screen it lies most on, otherwise moved and if need be shrunk onto it;
// onto the first screen when it lies on none. Unchanged when there are no screens.
[[nodiscard]] QRect fittedPlacement(const QRect& saved, const QList<QRect>& availableAreas);

} // namespace app
