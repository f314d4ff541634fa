#pragma once

#include <platform/geometry/EdgeInsets.hpp>

namespace common {

// Crop boxes kept in EdgeInsets use unit coordinates: top and left are the near edges, bottom and right
// the far edges, so (0, 0, 1, 1) is the whole image.

// (bottom − top) × (right − left).
double area(const platform::geometry::EdgeInsets& cropBox);

// The same crop box with the vertical axis reversed: (1 − bottom, left, 1 − top, right).
platform::geometry::EdgeInsets flippedVertically(const platform::geometry::EdgeInsets& cropBox);

} // namespace common
