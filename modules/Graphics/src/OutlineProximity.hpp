#pragma once

#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>
#include <Graphics/ShapeInfo.hpp>

#include <memory>
#include <vector>

namespace graphics {

// How near points lie to the outline of chains. The segments and their control boxes are gathered once, for the
// checks that test many points against the same outline; a box farther than the distance asked about rules its
// segment out before the costly nearest-point search.
class OutlineProximity {
public:
    explicit OutlineProximity(const ChainList& chains);

    // Whether the point lies within `distance` of the outline.
    bool isWithin(const Point& point, double distance) const;
    // The distance from the point to the nearest point of the outline (infinite without segments).
    double distance(const Point& point) const;

private:
    struct Entry {
        std::shared_ptr<Segment> segment;
        double minX;
        double maxX;
        double minY;
        double maxY;

        // The squared distance from the point to the control box, which holds the curve: never more than to the
        // curve.
        double squaredBoxDistance(const Point& point) const;
    };

    std::vector<Entry> entries_;
};

} // namespace graphics
