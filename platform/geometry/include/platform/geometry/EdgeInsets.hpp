#pragma once

#include <platform/hashing/Hasher.hpp>

namespace platform::geometry {

// Distances inset from each edge of a rectangle. The fields are plain numbers: modules give them their own
// reading (a crop box in unit coordinates, for example).
struct EdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;

    void hash(hashing::Hasher& hasher) const { hasher.combineAll(top, left, bottom, right); }
};

} // namespace platform::geometry
