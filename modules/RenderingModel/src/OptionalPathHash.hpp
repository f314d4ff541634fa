#pragma once

#include <platform/geometry/Path.hpp>
#include <platform/hashing/Hasher.hpp>

#include <cstdint>
#include <optional>

namespace rendering_model {

// A node's optional path feeds a 64-bit presence flag, then the path when there is one.
inline void hashOptionalPath(platform::hashing::Hasher& hasher, const std::optional<platform::geometry::Path>& path)
{
    if (path) {
        hasher.combine(std::int64_t { 1 });
        path->hash(hasher);
    } else {
        hasher.combine(std::int64_t { 0 });
    }
}

} // namespace rendering_model
