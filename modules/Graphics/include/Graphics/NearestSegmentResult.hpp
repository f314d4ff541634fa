#pragma once

#include <Graphics/Point.hpp>

#include <memory>
#include <vector>

namespace graphics {

class Segment;

// The answer of a drawing element's nearest-segment search.
struct NearestSegmentResult {
    std::shared_ptr<Segment> segment;
    // Where the segment lies in its drawing element, in node addressing.
    std::vector<int> address;
    double t = 0.0;
    Point point;
    double distance = 0.0;
};

} // namespace graphics
