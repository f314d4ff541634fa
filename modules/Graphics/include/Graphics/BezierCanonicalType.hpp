#pragma once

#include <optional>

namespace graphics {

// The shape class of a cubic, from the canonical coordinates of its end point.
enum class BezierCanonicalType {
    linear,
    noInflection,
    singleInflection,
    doubleInflection,
    loop,
    loopAt0,
    loopAt1,
    loopAt0And1,
    cusp,
};

inline int rawValue(BezierCanonicalType type)
{
    return static_cast<int>(type);
}

inline std::optional<BezierCanonicalType> bezierCanonicalTypeFromRawValue(int raw)
{
    if (raw < 0 || raw > static_cast<int>(BezierCanonicalType::cusp)) {
        return std::nullopt;
    }
    return static_cast<BezierCanonicalType>(raw);
}

} // namespace graphics
