#include "DecodingSupport.hpp"

#include <FennicModel/FennicObject.hpp>

#include <cmath>

namespace fennic_model::detail {

bool isFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

std::optional<QRectF> decodeRectOrNull(platform::archive::KeyedDecoder& decoder, QStringView key)
{
    if (!decoder.containsValue(key)) {
        return nullRect();
    }
    const QRectF rect = decoder.decodeRect(key);
    if (isFinite(rect) || isNullRect(rect)) {
        return rect;
    }
    return std::nullopt;
}

std::optional<QColor> decodeOptionalColor(platform::archive::KeyedDecoder& decoder, QStringView key)
{
    if (!decoder.containsValue(key)) {
        return std::nullopt;
    }
    return decoder.decodeColor(key);
}

} // namespace fennic_model::detail
