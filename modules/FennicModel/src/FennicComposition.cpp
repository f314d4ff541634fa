#include <FennicModel/FennicComposition.hpp>

#include "DecodingSupport.hpp"

#include <algorithm>
#include <limits>

namespace fennic_model {

FennicComposition::FennicComposition(BaseFields base, std::optional<QColor> backgroundColor,
    std::vector<std::shared_ptr<FennicCanvasComposedClip>> canvasComposedClips)
    : FennicCanvasClip(std::move(base))
    , backgroundColor_(std::move(backgroundColor))
    , canvasComposedClips_(std::move(canvasComposedClips))
{
}

double FennicComposition::computeDurationInTicks() const
{
    std::int64_t latest = 0;
    for (const auto& composedClip : canvasComposedClips_) {
        std::int64_t end = 0;
        if (__builtin_add_overflow(composedClip->startTick(), composedClip->durationInTicks(), &end)) {
            end = composedClip->startTick() > 0 ? std::numeric_limits<std::int64_t>::max()
                                                : std::numeric_limits<std::int64_t>::min();
        }
        latest = std::max(latest, end);
    }
    return static_cast<double>(latest);
}

std::shared_ptr<const FennicComposition> FennicComposition::decode(platform::archive::KeyedDecoder& decoder)
{
    std::optional<QColor> backgroundColor = detail::decodeOptionalColor(decoder, u"backgroundColor");
    auto composedClips = detail::decodeOwnedArray<FennicCanvasComposedClip>(decoder, u"canvasComposedClips");
    if (!composedClips) {
        return nullptr;
    }
    std::optional<BaseFields> base = decodeBase(decoder);
    if (!base) {
        return nullptr;
    }
    return std::make_shared<FennicComposition>(std::move(*base), std::move(backgroundColor), std::move(*composedClips));
}

} // namespace fennic_model
