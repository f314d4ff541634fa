#pragma once

#include <Graphics/Segment.hpp>

namespace graphics {

// Turns every recorded hit where the two curves cross into a pair of twin intersection markers linked into the
// two chains, splitting a segment hit in its interior. The locations and their partners are moved along with
// the split segments. Throws IntersectionException when a location has no partner (before any change) or when
// a location's segment is in no chain (the hits handled before stay split).
void splitChains(const LocationList& locations);

// After splitting: puts a pair of twin markers at each end of a stretch where the chain runs along the other
// curves (splitting passes over those, as the curves do not cross there), unless one stands there already.
void markStretchEnds(const LocationList& locations, const Chain& chain);

// After splitting: the locations where the curves cross but no pair of twin markers stands. Splitting passes over
// a hit at a point where an earlier pair already stands on one side; when the hit's curve on the other side is a
// different pass through that point (three outlines meet there), that curve crosses without a marker and the
// windings around it cannot be told.
LocationList crossingsWithoutMarkers(const LocationList& locations);

} // namespace graphics
