#pragma once

#include <Graphics/PathOperations.hpp>
#include <Model/Path.hpp>

#include <vector>

namespace graphics::detail {

// Where two outlines run along each other, a region operation's loops can hold both copies of the shared stretch.

// How far apart the points of two copies of a stretch may lie: the split points of the walk agree to rounding, and
// loops that were already made into paths to the paths' single precision.
inline constexpr double walkedStretchTolerance = 1e-6;
inline constexpr double pathStretchTolerance = 1e-4;

// The loop without its spikes: where it goes out along a stretch and straight back, the two copies cancel (with
// any segments of a single spot at the turn); where a straight segment turns back along only part of the one
// before it, or past its start, the two become one straight segment. A loop that is all spikes encloses nothing
// and is left empty.
SegmentList withoutSpikes(const SegmentList& loop, double tolerance);

// The closed loops with those where one runs back along a segment of another joined into one there (each cut at
// that segment, without it and without the spikes the join leaves where they share more): an outline and a hole
// that share an edge become one outline notched by the hole, two outlines one outline. Straight segments that
// share only part of their length are first cut where the shared part ends. Loops of nothing are left out.
std::vector<model::Path> joinedAtSharedStretches(const std::vector<model::Path>& loops);

} // namespace graphics::detail
