#pragma once

#include <platform/hashing/Hasher.hpp>

namespace platform::geometry {

// A horizontal and vertical displacement (of a label or a shadow, for example).
struct Offset {
    double horizontal = 0.0;
    double vertical = 0.0;

    friend bool operator==(const Offset&, const Offset&) = default;

    void hash(hashing::Hasher& hasher) const { hasher.combineAll(horizontal, vertical); }
};

} // namespace platform::geometry
