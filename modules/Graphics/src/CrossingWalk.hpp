#pragma once

#include <Graphics/Chain.hpp>
#include <Graphics/PathOperations.hpp>
#include <Model/Path.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace graphics::detail {

// One step of a walk: the member after `current`, having added the segment `current` stands for (if any) to the
// loop's segments. Throws ShapeException on damaged links.
using WalkStep = std::function<Chain::Member(const Chain::Member& current, SegmentList& loop)>;

// The closed loops walked from each crossing still to pass, round to that crossing again. A walk passes each
// crossing once: meeting one again, or taking more than `stepLimit` steps in one loop, means damaged links and
// throws ShapeException (unexpectedCondition). Where a loop goes out along a stretch and straight back (both
// outlines run along it), the two copies are left out. A loop through crossings only, or of such copies only,
// encloses nothing and is dropped.
std::vector<model::Path> walkLoops(std::vector<Chain::Member> crossings, std::size_t stepLimit, const WalkStep& step);

} // namespace graphics::detail
