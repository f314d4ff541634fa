#pragma once

#include <optional>

namespace graphics {

enum class Axis { x, y };

inline int rawValue(Axis axis)
{
    return axis == Axis::x ? 0 : 1;
}

inline std::optional<Axis> axisFromRawValue(int raw)
{
    switch (raw) {
    case 0:
        return Axis::x;
    case 1:
        return Axis::y;
    default:
        return std::nullopt;
    }
}

} // namespace graphics
