#include <Model/ThumbnailProvider.hpp>

#include <Common/Constants.hpp>

#include <cmath>

namespace model {

std::int64_t ThumbnailProvider::thumbnailIndex(double tick) const
{
    return defaultThumbnailIndex(tick, thumbnailCount());
}

std::int64_t ThumbnailProvider::defaultThumbnailIndex(double tick, std::int64_t thumbnailCount)
{
    if (thumbnailCount <= 0) {
        return 0;
    }
    // Written so that NaN counts as not positive.
    const double ticks = tick > 0 ? tick : 0;
    const double seconds = std::trunc(ticks / common::Constants::ticksPerSecond);
    // The remainder in floating point is exact and needs no conversion of a second count that may not fit
    // 64 bits; an infinite tick has no remainder.
    const double remainder = std::fmod(seconds, static_cast<double>(thumbnailCount));
    return std::isfinite(remainder) ? static_cast<std::int64_t>(remainder) : 0;
}

} // namespace model
