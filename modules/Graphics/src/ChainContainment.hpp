#pragma once

#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>

#include <vector>

namespace graphics {

// A chain's segments in order, gathered once where many points are tested against it; they belong to the chain,
// which must outlive them.
using OutlineSegments = std::vector<const Segment*>;

OutlineSegments outlineSegments(const Chain& chain);

// Whether the closed outline of the segments holds the point, as Chain::contains tells it: by the nearest crossings
// of a ray along x (then along y) with the outline, filled on the side `orientation` gives, and by the general
// winding rule where neither ray decides.
bool outlineContains(const OutlineSegments& segments, const Point& point, bool orientation, bool alongY = false);

} // namespace graphics
