#pragma once

#include <Graphics/Point.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace graphics {

class Segment;

// A candidate intersection of two segments, oriented like the intersection call that found it.
struct Sect {
    std::shared_ptr<Segment> thisSegment;
    std::shared_ptr<Segment> thatSegment;
    std::optional<double> thisT;
    std::optional<double> thatT;

    // Distance between the two evaluated points; +inf when a parameter is absent or cannot be evaluated.
    double separation() const;
    // The mean of the two evaluated points.
    std::optional<Point> midpoint() const;
};

// Merges a candidate into a list, keeping of two entries for one crossing the one whose points lie closer.
void mergeSect(const Sect& sect, std::optional<std::vector<Sect>>& merged);

// Whether every entry of each list found a partner in the other (matched entries are removed from both).
bool sectListsMatch(std::vector<Sect>& first, std::vector<Sect>& second);

} // namespace graphics
