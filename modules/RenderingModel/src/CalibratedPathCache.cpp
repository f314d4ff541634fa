#include <RenderingModel/CalibratedPathCache.hpp>

namespace rendering_model {

CalibratedPathCache::CalibratedPathCache(std::optional<graphics::CalibratedPath> calibrated)
{
    if (calibrated) {
        std::call_once(filled_, [&] { calibrated_ = std::move(calibrated); });
    }
}

const graphics::CalibratedPath* CalibratedPathCache::get(const std::optional<platform::geometry::Path>& path) const
{
    if (!path) {
        return nullptr;
    }
    std::call_once(filled_, [&] { calibrated_.emplace(*path); });
    return calibrated_ ? &*calibrated_ : nullptr;
}

} // namespace rendering_model
