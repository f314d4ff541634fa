#include <FennicModel/FennicCanvasClip.hpp>

#include "DecodingSupport.hpp"

namespace fennic_model {

double FennicCanvasClip::durationInTicks() const
{
    if (!duration_) {
        duration_ = computeDurationInTicks();
    }
    return *duration_;
}

std::optional<FennicCanvasClip::BaseFields> FennicCanvasClip::decodeBase(platform::archive::KeyedDecoder& decoder)
{
    std::optional<QString> guid = decoder.decodeString(u"guid");
    if (!guid) {
        return std::nullopt;
    }
    const std::optional<QRectF> bounds = detail::decodeRectOrNull(decoder, u"bounds");
    const std::optional<QRectF> canvasFrame = detail::decodeRectOrNull(decoder, u"canvasFrame");
    if (!bounds || !canvasFrame) {
        return std::nullopt;
    }
    return BaseFields { std::move(*guid), *bounds, *canvasFrame };
}

std::shared_ptr<const FennicCanvasClip> FennicCanvasClip::decode(platform::archive::KeyedDecoder& decoder)
{
    std::optional<BaseFields> base = decodeBase(decoder);
    if (!base) {
        return nullptr;
    }
    return std::make_shared<FennicCanvasClip>(std::move(*base));
}

} // namespace fennic_model
