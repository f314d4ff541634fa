#include <FennicModel/FennicKeyframe.hpp>
#include <FennicModel/FennicPathRecords.hpp>

#include "DecodingSupport.hpp"

#include <platform/archive/KeyedUnarchiver.hpp>

#include <cmath>

namespace fennic_model {

namespace {

// The tick is stored as a float; the fraction is dropped toward zero. Nothing when it cannot be a 64-bit tick.
std::optional<std::int64_t> tickFromStored(float stored)
{
    // 2^63 as a float: anything at or beyond it cannot be held.
    constexpr float limit = 9.2233720368547758e18F;
    if (!std::isfinite(stored) || stored >= limit || stored < -limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(stored));
}

std::optional<FennicKeyframeRotationStyle> rotationStyleFromRaw(std::int64_t raw)
{
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<FennicKeyframeRotationStyle>(raw);
}

std::optional<platform::geometry::Path> decodePath(platform::archive::KeyedDecoder& decoder)
{
    const std::optional<QByteArray> records = decoder.decodeData(u"path");
    if (!records) {
        return std::nullopt;
    }
    try {
        return pathFromRecords(*records);
    } catch (const FennicPathException&) {
        // Motion without its path is still motion: the keyframe stays.
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<const FennicKeyframe> FennicKeyframe::decode(platform::archive::KeyedDecoder& decoder)
{
    Fields fields;
    const std::optional<std::int64_t> tick = tickFromStored(decoder.decodeFloat(u"tick"));
    if (!tick) {
        return nullptr;
    }
    fields.tick = *tick;
    fields.anchor = decoder.decodePoint(u"anchor");
    fields.rotation = decoder.decodeFloat(u"rotation");
    fields.scale = decoder.decodePoint(u"scale");
    fields.opacity = decoder.decodeFloat(u"opacity");
    const auto style = rotationStyleFromRaw(decoder.decodeInt(u"rotationStyle"));
    if (!style) {
        return nullptr;
    }
    fields.rotationStyle = *style;
    fields.extraRotations = decoder.decodeInt(u"extraRotations");
    fields.rate = decoder.decodeFloat(u"rate");
    if (!detail::isFinite(fields.anchor) || !detail::isFinite(fields.scale) || !std::isfinite(fields.rotation)
        || !std::isfinite(fields.opacity) || !std::isfinite(fields.rate)) {
        return nullptr;
    }
    fields.path = decodePath(decoder);
    return std::make_shared<FennicKeyframe>(std::move(fields));
}

} // namespace fennic_model
