#pragma once

#include <Graphics/Point.hpp>
#include <Model/Path.hpp>

#include <vector>

namespace graphics {

// The path as a polyline whose pieces stay within `tolerance` of the curves (closing segment included for a
// closed path). The subdivision of one segment stops after 16 halvings, so a tolerance of zero or a negative
// one still ends.
std::vector<Point> flattened(const model::Path& path, double tolerance);

} // namespace graphics
