#include <FennicModel/FennicShape.hpp>

#include "DecodingSupport.hpp"

namespace fennic_model {

std::shared_ptr<const FennicShape> FennicShape::decode(platform::archive::KeyedDecoder& decoder)
{
    Fields fields;
    if (decoder.containsValue(u"fillColor")) {
        fields.fillColor = decoder.decodeObjectOfClass<FennicShapeColor>(u"fillColor");
    }
    fields.lineColor = detail::decodeOptionalColor(decoder, u"lineColor");
    if (decoder.containsValue(u"lineCapStyle")) {
        fields.lineCapStyle = static_cast<std::int32_t>(decoder.decodeInt(u"lineCapStyle"));
    }
    if (decoder.containsValue(u"lineJoinStyle")) {
        fields.lineJoinStyle = static_cast<std::int32_t>(decoder.decodeInt(u"lineJoinStyle"));
    }
    if (decoder.containsValue(u"lineWidth")) {
        fields.lineWidth = decoder.decodeFloat(u"lineWidth");
    }
    auto paths = decoder.decodeArrayOfObjectsOfClass<FennicPath>(u"paths");
    if (!paths) {
        return nullptr;
    }
    for (const auto& path : *paths) {
        if (!path) {
            return nullptr;
        }
    }
    fields.paths = std::move(*paths);
    return std::make_shared<FennicShape>(std::move(fields));
}

} // namespace fennic_model
