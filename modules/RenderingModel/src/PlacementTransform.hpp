#pragma once

#include <QPointF>
#include <QTransform>

namespace rendering_model {

// The transform that places a layer: a point P of the layer goes to location + R(rotation) · S(scale) · (F(P) −
// anchor), where F flips x when `mirrored`. Each step is applied before the ones already composed.
inline QTransform placementTransform(
    QPointF location, double rotation, QPointF scale, QPointF anchor, bool mirrored = false)
{
    QTransform transform;
    transform.translate(location.x(), location.y());
    transform.rotateRadians(rotation);
    transform.scale(scale.x(), scale.y());
    transform.translate(-anchor.x(), -anchor.y());
    if (mirrored) {
        transform.scale(-1, 1);
    }
    return transform;
}

// a + (b − a) · p.
inline double interpolate(double a, double b, double p)
{
    return a + (b - a) * p;
}

inline float interpolate(float a, float b, float p)
{
    return a + (b - a) * p;
}

inline QPointF interpolate(QPointF a, QPointF b, double p)
{
    return { interpolate(a.x(), b.x(), p), interpolate(a.y(), b.y(), p) };
}

} // namespace rendering_model
