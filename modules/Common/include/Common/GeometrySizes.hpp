#pragma once

#include <QSizeF>

namespace common {

// QSizeF already has +, − and scalar × (either side).

// (s.width·t.width, s.height·t.height).
QSizeF componentProduct(const QSizeF& s, const QSizeF& t);

// True when width and height are both zero (of either sign).
bool isZero(const QSizeF& size);

// The larger of width and height; height when they are equal or width is NaN.
double maxDimension(const QSizeF& size);

// (height, width).
QSizeF swapped(const QSizeF& size);

} // namespace common
