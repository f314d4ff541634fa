#pragma once

#include <Graphics/Point.hpp>

#include <memory>
#include <optional>
#include <string>

namespace graphics {

class Segment;

// A parameter position on a segment, paired with the matching position on another segment.
//
// Ownership of a pair: the representative (the location a hit list holds) owns its partner; the partner
// refers back without owning, so a pair never keeps itself alive.
class SegmentLocation {
    struct Private { };

public:
    SegmentLocation(Private, std::shared_ptr<Segment> segment, double t, Point point, bool isOverlap);

    // Nothing when t is outside [0, 1] or the point cannot be evaluated. A t within the end margin of 1 moves
    // to the start of the next member when that is a segment.
    static std::shared_ptr<SegmentLocation> make(
        const std::shared_ptr<Segment>& segment, double t, std::optional<Point> point, bool isOverlap);

    // Links two locations: each names the other as its intersection; the representative keeps the partner alive.
    static void pair(
        const std::shared_ptr<SegmentLocation>& representative, const std::shared_ptr<SegmentLocation>& partner);

    std::shared_ptr<SegmentLocation> intersection() const;

    // Distance between the points of this and the partner's segment at their t's; +inf without a partner.
    double partnerDistance() const;
    std::string description() const;

    // Whether the two curves cross here (false without a partner).
    bool isCrossing() const;
    // Whether the two curves are tangent here.
    bool isTangent() const;

    // Same segment object and equal t.
    bool operator==(const SegmentLocation& other) const { return segment == other.segment && t == other.t; }

    std::shared_ptr<Segment> segment;
    double t;
    Point point;
    bool isOverlap;

private:
    std::shared_ptr<SegmentLocation> ownedPartner_;
    std::weak_ptr<SegmentLocation> partner_;
};

} // namespace graphics
