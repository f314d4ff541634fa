#include <platform/geometry/ValueHash.hpp>

namespace platform::geometry {

void hashValue(hashing::Hasher& hasher, const QPointF& point)
{
    hasher.combineAll(point.x(), point.y());
}

void hashValue(hashing::Hasher& hasher, const QSizeF& size)
{
    hasher.combineAll(size.width(), size.height());
}

void hashValue(hashing::Hasher& hasher, const QRectF& rect)
{
    hasher.combineAll(rect.x(), rect.y(), rect.width(), rect.height());
}

void hashValue(hashing::Hasher& hasher, const QTransform& transform)
{
    hasher.combineAll(
        transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy());
}

bool exactlyEqual(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool exactlyEqual(const QSizeF& a, const QSizeF& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

bool exactlyEqual(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool exactlyEqual(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() && a.m22() == b.m22()
        && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

} // namespace platform::geometry
