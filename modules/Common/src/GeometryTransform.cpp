#include <Common/GeometryTransform.hpp>

#include <cmath>

namespace common {

QTransform rotationTransform(double angle, QPointF center)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // Translate to the centre, rotate, translate back; QTransform products apply the left operand first.
    return QTransform::fromTranslate(-center.x(), -center.y()) * QTransform(cosine, sine, -sine, cosine, 0, 0)
        * QTransform::fromTranslate(center.x(), center.y());
}

QPointF scale(const QTransform& transform)
{
    return { std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()) };
}

double rotation(const QTransform& transform)
{
    const double a = transform.m11();
    const double b = transform.m12();
    const double c = transform.m21();
    const double d = transform.m22();
    if (std::abs(a) > std::abs(d)) {
        return a * d > 0 ? std::atan2(b, a) : std::atan2(-b, -a);
    }
    return std::atan2(-c, d);
}

QPointF translation(const QTransform& transform)
{
    return { transform.dx(), transform.dy() };
}

bool isFlipped(const QTransform& transform)
{
    return transform.m11() * transform.m22() < 0;
}

QTransform withoutTranslation(const QTransform& transform)
{
    return QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0);
}

} // namespace common
