#include <AnimatedTransitioning/TransitionPlacement.hpp>

#include <Common/Constants.hpp>
#include <Common/GeometryTransform.hpp>

#include <cmath>

namespace animated_transitioning {

namespace {

TransitionPlacement decomposed(const QTransform& transform, double mirrorSign)
{
    const QPointF scale = common::scale(transform);
    return { transform.dx(), transform.dy(), common::rotation(transform), mirrorSign * scale.x(), scale.y() };
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace

QTransform TransitionPlacement::transform() const
{
    // QTransform products apply the left operand first.
    return QTransform::fromScale(scaleX, scaleY) * QTransform().rotateRadians(rotation)
        * QTransform::fromTranslate(translationX, translationY);
}

TransitionPlacements TransitionPlacements::between(const QTransform& from, const QTransform& to)
{
    const double mirrorSign = common::isFlipped(from) ? -1.0 : 1.0;
    TransitionPlacements placements { decomposed(from, mirrorSign), decomposed(to, mirrorSign) };
    // The IEEE remainder keeps each angle within a half turn, so the turn goes the shorter way.
    placements.start.rotation = std::remainder(placements.start.rotation, common::Constants::twoPi);
    placements.end.rotation = placements.start.rotation
        + std::remainder(placements.end.rotation - placements.start.rotation, common::Constants::twoPi);
    return placements;
}

TransitionPlacement TransitionPlacements::at(double t) const
{
    return { lerp(start.translationX, end.translationX, t), lerp(start.translationY, end.translationY, t),
        lerp(start.rotation, end.rotation, t), lerp(start.scaleX, end.scaleX, t), lerp(start.scaleY, end.scaleY, t) };
}

QTransform viewToRendererTransform(const QSizeF& size)
{
    return QTransform::fromScale(2 / size.width(), 2 / size.height()) * QTransform::fromTranslate(-1, -1)
        * QTransform::fromScale(1, -1);
}

} // namespace animated_transitioning
