#include <Common/GeometrySizes.hpp>

namespace common {

QSizeF componentProduct(const QSizeF& s, const QSizeF& t)
{
    return { s.width() * t.width(), s.height() * t.height() };
}

bool isZero(const QSizeF& size)
{
    return size.width() == 0.0 && size.height() == 0.0;
}

double maxDimension(const QSizeF& size)
{
    return size.width() > size.height() ? size.width() : size.height();
}

QSizeF swapped(const QSizeF& size)
{
    return { size.height(), size.width() };
}

} // namespace common
