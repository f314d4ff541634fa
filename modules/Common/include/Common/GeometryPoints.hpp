#pragma once

#include <QPointF>
#include <QRectF>

namespace common {

// QPointF already has +, −, unary −, +=, scalar × (either side), ×= and / by a scalar.

// The point (+∞, +∞), which stands for "no point".
const QPointF& infinityPoint();

// True when x and y are both +∞.
bool isInfinity(QPointF point);

// The vector from `from` to `to`: to − from.
QPointF vectorBetween(QPointF from, QPointF to);

// (p.x·q.x, p.y·q.y).
QPointF componentProduct(QPointF p, QPointF q);

double dot(QPointF p, QPointF q);
double magnitude(QPointF point);
double magnitudeSquared(QPointF point);
double distance(QPointF p, QPointF q);
double squaredDistance(QPointF p, QPointF q);

// point / magnitude, or (0, 0) for the zero vector.
QPointF normalized(QPointF point);

// x limited to the rectangle's horizontal extent and y to its vertical one; a negative width or height
// counts from the far edge.
QPointF clamped(QPointF point, const QRectF& rect);

// The distance from the point to the nearest point of the segment a–b (to a when a equals b).
double distanceToSegment(QPointF point, QPointF a, QPointF b);

} // namespace common
