#pragma once

#include "Intersection.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace graphics {

inline std::shared_ptr<Segment> asSegment(const std::shared_ptr<Linkable>& member)
{
    return std::dynamic_pointer_cast<Segment>(member);
}

inline std::shared_ptr<Intersection> asIntersection(const std::shared_ptr<Linkable>& member)
{
    return std::dynamic_pointer_cast<Intersection>(member);
}

// A piece split off a straight segment keeps handles inside its chord; made a plain line again, it is stored
// without handles and intersects as a line (nearly straight cubics give clustered duplicate crossings).
inline std::shared_ptr<Segment> straightened(const std::shared_ptr<Segment>& segment)
{
    return segment->isStraight() ? Segment::makeLine(segment->p0(), segment->p3()) : segment;
}

// The chain's members when every one is a segment and there is at least one.
inline std::optional<std::vector<std::shared_ptr<Segment>>> segmentsOnly(const Chain& chain)
{
    std::vector<std::shared_ptr<Segment>> segments;
    for (const auto& member : chain.elements()) {
        auto segment = asSegment(member);
        if (!segment) {
            return std::nullopt;
        }
        segments.push_back(std::move(segment));
    }
    if (segments.empty()) {
        return std::nullopt;
    }
    return segments;
}

// Removes the first element that is the very same object, if any.
template <typename List, typename Object> void removeFirstIdentical(List& list, const Object& object)
{
    const auto it = std::find_if(list.begin(), list.end(), [&object](const auto& candidate) {
        return static_cast<const void*>(candidate.get()) == static_cast<const void*>(object.get());
    });
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace graphics
