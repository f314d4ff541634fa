#pragma once

#include <platform/geometry/Path.hpp>

#include <cstdint>

// The unit shapes of the polygon and flower tools: one closed subpath centred on (0, 0), its outer vertices on
// the unit circle and its first vertex at (0, -1). The settings come from the document as stored, so they are
// taken with care: the number of points is held to 3...60 (the panels' range) and a value that is not finite
// gives the empty path, from which no shape is made.
namespace drawing {

inline constexpr std::int64_t minimumShapePointCount = 3;
inline constexpr std::int64_t maximumShapePointCount = 60;

// A regular polygon when the inner radius is exactly 1, otherwise a star whose inner vertices lie at that
// fraction of the chords' middles.
[[nodiscard]] platform::geometry::Path makePolygonUnitPath(std::int64_t numberOfPoints, double innerRadius);
// The polygon or star with curved petals once either curve value exceeds 0.01.
[[nodiscard]] platform::geometry::Path makeFlowerUnitPath(
    std::int64_t numberOfPoints, double innerRadius, double innerCurve, double outerCurve);

} // namespace drawing
