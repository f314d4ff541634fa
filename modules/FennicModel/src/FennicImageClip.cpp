#include <FennicModel/FennicImageClip.hpp>

#include <platform/archive/KeyedUnarchiver.hpp>

namespace fennic_model {

std::shared_ptr<const FennicImageClip> FennicImageClip::decode(platform::archive::KeyedDecoder& decoder)
{
    const std::int64_t orientation = decoder.decodeInt(u"imageOrientation");
    std::optional<BaseFields> base = decodeBase(decoder);
    if (!base) {
        return nullptr;
    }
    return std::make_shared<FennicImageClip>(std::move(*base), orientation);
}

} // namespace fennic_model
