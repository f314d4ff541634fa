#include <FennicModel/FennicDrawing.hpp>

#include "DecodingSupport.hpp"

namespace fennic_model {

std::shared_ptr<const FennicDrawingLayer> FennicDrawingLayer::decode(platform::archive::KeyedDecoder& decoder)
{
    const std::optional<QRectF> bounds = detail::decodeRectOrNull(decoder, u"bounds");
    auto shapes = decoder.decodeArrayOfObjectsOfClass<FennicShape>(u"shapes");
    if (!bounds || !shapes) {
        return nullptr;
    }
    for (const auto& shape : *shapes) {
        if (!shape) {
            return nullptr;
        }
    }
    return std::make_shared<FennicDrawingLayer>(*bounds, std::move(*shapes));
}

std::shared_ptr<const FennicDrawing> FennicDrawing::decode(platform::archive::KeyedDecoder& decoder)
{
    std::optional<QString> guid = decoder.decodeString(u"guid");
    auto layers = decoder.decodeArrayOfObjectsOfClass<FennicDrawingLayer>(u"drawingLayers");
    if (!guid || !layers) {
        return nullptr;
    }
    for (const auto& layer : *layers) {
        if (!layer) {
            return nullptr;
        }
    }
    return std::make_shared<FennicDrawing>(std::move(*guid), std::move(*layers));
}

} // namespace fennic_model
