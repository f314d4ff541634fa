#include <FennicModel/FennicObject.hpp>

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace fennic_model {

void FennicObject::encode(platform::archive::KeyedEncoder&) const
{
    qFatal("UNIMPLEMENTED");
}

QRectF nullRect()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return { infinity, infinity, 0, 0 };
}

bool isNullRect(const QRectF& rect)
{
    return std::isinf(rect.x()) && rect.x() > 0 && std::isinf(rect.y()) && rect.y() > 0 && rect.width() == 0
        && rect.height() == 0;
}

} // namespace fennic_model
