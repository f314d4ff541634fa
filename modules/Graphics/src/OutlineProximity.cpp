#include "OutlineProximity.hpp"

#include "ChainMembers.hpp"

#include <algorithm>
#include <limits>

namespace graphics {

OutlineProximity::OutlineProximity(const ChainList& chains)
{
    for (const auto& chain : chains) {
        chain->forEach([this](const Chain::Member& member) {
            if (auto segment = asSegment(member)) {
                const auto [minX, maxX] = std::minmax({ segment->x0, segment->x1, segment->x2, segment->x3 });
                const auto [minY, maxY] = std::minmax({ segment->y0, segment->y1, segment->y2, segment->y3 });
                entries_.push_back({ std::move(segment), minX, maxX, minY, maxY });
            }
        });
    }
}

double OutlineProximity::Entry::squaredBoxDistance(const Point& point) const
{
    const double dx = std::max({ minX - point.x, 0.0, point.x - maxX });
    const double dy = std::max({ minY - point.y, 0.0, point.y - maxY });
    return dx * dx + dy * dy;
}

bool OutlineProximity::isWithin(const Point& point, double distance) const
{
    const double squaredDistance = distance * distance;
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.squaredBoxDistance(point) <= squaredDistance
            && entry.segment->nearestPoint(point).distance <= distance;
    });
}

double OutlineProximity::distance(const Point& point) const
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& entry : entries_) {
        if (entry.squaredBoxDistance(point) < nearest * nearest) {
            nearest = std::min(nearest, entry.segment->nearestPoint(point).distance);
        }
    }
    return nearest;
}

} // namespace graphics
