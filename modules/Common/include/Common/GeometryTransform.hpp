#pragma once

#include <QPointF>
#include <QTransform>

namespace common {

// Affine transforms use QTransform with the a b c d tx ty layout: m11 = a, m12 = b, m21 = c, m22 = d,
// dx = tx, dy = ty; a point (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).

// The rotation by `angle` radians about `center`: maps a point x to R(x − center) + center.
QTransform rotationTransform(double angle, QPointF center);

// The scale along each axis: (√(a² + b²), √(c² + d²)).
QPointF scale(const QTransform& transform);

// The rotation angle in radians, read so that a flip does not read as a half turn.
double rotation(const QTransform& transform);

// (tx, ty).
QPointF translation(const QTransform& transform);

// True when the transform mirrors: a · d < 0.
bool isFlipped(const QTransform& transform);

// The same a, b, c, d with tx and ty 0.
QTransform withoutTranslation(const QTransform& transform);

} // namespace common
