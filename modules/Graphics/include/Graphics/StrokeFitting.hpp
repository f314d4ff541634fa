#pragma once

#include <platform/geometry/Path.hpp>

#include <QPointF>

#include <vector>

namespace graphics {

// A finger stroke recorded as line elements, refitted as cubic curves: the ends are tidied (points closer than
// about 15.8 units to the first or last point are dropped), the rest densified to steps under 4 units and fitted
// with a tolerance of 6 units. Straight fitted pieces at constant speed become lines.
platform::geometry::Path fittedPath(const platform::geometry::Path& stroke);

// The sample points of a path's lines and flattened cubic curves, with the running point count after each
// line or curve element.
struct ElementPoints {
    std::vector<QPointF> points;
    std::vector<int> elementEnds;
};
ElementPoints elementPoints(const platform::geometry::Path& path);

} // namespace graphics
