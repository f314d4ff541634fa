#pragma once

#include "ImplicitIntersection.hpp"
#include "Sect.hpp"
#include <Graphics/IntersectOptions.hpp>
#include <Graphics/Point.hpp>
#include <Graphics/Segment.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace graphics::detail {

// One side of a hit to record: a segment with its parameter or point (at least one of them).
struct HitSide {
    std::shared_ptr<Segment> segment;
    std::optional<double> t;
    std::optional<Point> point;
};

// Records a hit as a pair of locations when both parameters are admitted; appends the representative.
// Throws ChainException from the chain-order test.
void recordIntersection(
    LocationList& list, const IntersectionSettings& settings, HitSide thisSide, HitSide thatSide, bool isOverlap);

// The curve-curve step: implicitisation of one curve, the other substituted into it.
void intersectCurves(const std::shared_ptr<Segment>& thisSegment, const std::shared_ptr<Segment>& thatSegment,
    LocationList& list, const IntersectionSettings& settings);

} // namespace graphics::detail
