#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace app {

// The frame a window manager is expected to draw around a window it has not framed yet: a title bar and borders
// as large as common desktops draw them, so that a window sized with it still fits once framed.
inline constexpr QMargins expectedFrame { 8, 40, 8, 8 };

// A top-level window's place between runs: its size and position when not maximised (as the platform reports
// them, without a window manager's frame), whether it was maximised, and the frame it had.
[[nodiscard]] QByteArray savedPlacement(const QWidget& window);

// Gives the window back a place saved by savedPlacement before it shows, fitted with its frame (the expected one
// for a place saved without, or with a frame no screen could hold) to the screens there are now. False, leaving
// the window as it is, when `saved` holds no place.
bool restorePlacement(QWidget& window, const QByteArray& saved);

// The size a window without a saved place first gets: `preferred`, made smaller where it would not fit together
// with `frame` in `availableArea`.
[[nodiscard]] QSize firstSize(const QSize& preferred, const QMargins& frame, const QRect& availableArea);

// Gives a window without a saved place its first size on the primary screen, with the expected frame.
void fitFirstSize(QWidget& window);

// Once the window manager has framed the window (the frame is known only then), fits it with that frame to the
// screen it lies most on, once: a frame larger than expected must not push its title bar or its bottom off the
// screen. A maximised or full-screen window is left to the window manager.
void refitWhenFramed(QWidget& window);

// Where a window whose client area was at `saved`, framed by `frame`, goes on screens whose usable areas are
// `availableAreas` (the primary one first): where it was when client and frame fit on the screen they lie most
// on, otherwise moved and if need be shrunk onto it; onto the first screen when they lie on none. A frame larger
// than the screen keeps its top-left corner on it. The client area is given. Unchanged when there are no screens.
[[nodiscard]] QRect fittedPlacement(const QRect& saved, const QMargins& frame, const QList<QRect>& availableAreas);

} // namespace app
