#pragma once

#include <platform/geometry/EdgeInsets.hpp>

#include <QRect>

class QWidget;

namespace platform::ui {

// How far the edges of a widget lie outside its window's content rectangle (the window minus its contents
// margins): the part of the widget where nothing important should be drawn. Zero on sides that are inside.
geometry::EdgeInsets safeAreaInsets(const QWidget& widget);

// The widget's rectangle minus its safe-area insets, in its own coordinates.
QRect safeAreaRect(const QWidget& widget);

} // namespace platform::ui
