#pragma once

#include <Graphics/CalibratedPath.hpp>
#include <platform/geometry/Path.hpp>

#include <mutex>
#include <optional>

namespace rendering_model {

// The calibrated form of a keyframe's or node's path, built on first use and kept. Filling is guarded, so one
// model may be evaluated on several threads at once; after the first use a read takes no lock.
class CalibratedPathCache {
public:
    CalibratedPathCache() = default;
    // A cache that starts filled (the caller vouches that `calibrated` is the calibrated form of the path).
    explicit CalibratedPathCache(std::optional<graphics::CalibratedPath> calibrated);

    CalibratedPathCache(const CalibratedPathCache&) = delete;
    CalibratedPathCache& operator=(const CalibratedPathCache&) = delete;

    // The calibrated form of `path`, or nullptr without a path. The same path must be passed on every call.
    const graphics::CalibratedPath* get(const std::optional<platform::geometry::Path>& path) const;

private:
    mutable std::once_flag filled_;
    mutable std::optional<graphics::CalibratedPath> calibrated_;
};

} // namespace rendering_model
