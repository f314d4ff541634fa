#include "ChainContainment.hpp"

#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

constexpr double usableSlope = 0.175;

// Past this distance beyond the nearest crossing found so far, a segment's control box rules it out; it covers the
// rounding of points evaluated on the curve, which lie inside the box.
constexpr double boxMargin = 1e-6;

struct Crossing {
    double offset;
    double t = 0.0;
    const Segment* segment = nullptr;
    // The segment's place along the outline: of crossings at the same offset, the first along it counts.
    std::size_t index = 0;
};

struct NearestCrossings {
    std::optional<Crossing> before;
    std::optional<Crossing> after;
};

// A segment whose control box spans the ray's level, with how far along the ray the box lies from the point.
struct Candidate {
    const Segment* segment;
    std::size_t index;
    double nearOffset;
    double farOffset;
    double gap;
};

bool isInterior(double t)
{
    return t > Numerical::endMargin && t < 1.0 - Numerical::endMargin;
}

// The component of the unit tangent across the ray, when it is steep enough to tell the direction.
std::optional<double> usableSlopeOf(const Crossing& crossing, bool alongY)
{
    const auto tangent = crossing.segment->tangent(crossing.t);
    if (!tangent) {
        return std::nullopt;
    }
    const double slope = alongY ? tangent->x : tangent->y;
    if (!(std::abs(slope) > usableSlope)) {
        return std::nullopt;
    }
    return slope;
}

bool platformContains(const OutlineSegments& segments, const Point& point)
{
    if (segments.empty()) {
        return false;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(segments.front()->x0, segments.front()->y0);
    for (const Segment* segment : segments) {
        path.cubicTo(segment->x1, segment->y1, segment->x2, segment->y2, segment->x3, segment->y3);
    }
    path.closeSubpath();
    return path.contains(point.toQPointF());
}

// The crossings of the outline with the ray through the point along x (or y) nearest to the point on either side:
// `before` at negative offsets. Segments are solved nearest box first, so that most farther ones are passed over
// by their boxes alone.
NearestCrossings nearestCrossings(const OutlineSegments& segments, const Point& point, bool alongY)
{
    const Axis across = alongY ? Axis::x : Axis::y;
    const Axis along = alongY ? Axis::y : Axis::x;
    const double level = point.value(across);
    const double origin = point.value(along);
    std::vector<Candidate> candidates;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const Segment* segment = segments[index];
        const auto [low, high] = std::minmax({ segment->p0().value(across), segment->p1().value(across),
            segment->p2().value(across), segment->p3().value(across) });
        if (level < low || level > high) {
            continue;
        }
        const auto [near, far] = std::minmax({ segment->p0().value(along), segment->p1().value(along),
            segment->p2().value(along), segment->p3().value(along) });
        const double nearOffset = near - origin;
        const double farOffset = far - origin;
        const double gap = nearOffset > 0.0 ? nearOffset : farOffset < 0.0 ? -farOffset : 0.0;
        candidates.push_back({ segment, index, nearOffset, farOffset, gap });
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.gap < b.gap || (a.gap == b.gap && a.index < b.index);
    });
    NearestCrossings nearest;
    auto& [before, after] = nearest;
    for (const auto& candidate : candidates) {
        if ((before && candidate.farOffset + boxMargin < before->offset)
            || (after && candidate.nearOffset - boxMargin > after->offset)) {
            continue;
        }
        const Segment* segment = candidate.segment;
        const std::size_t index = candidate.index;
        const auto coefficient = segment->coefficients();
        const int axis = alongY ? 0 : 1;
        for (const double t : Numerical::cubicRoots(
                 coefficient[axis], coefficient[2 + axis], coefficient[4 + axis], coefficient[6 + axis] - level)) {
            if (!(t >= 0.0 && t <= 1.0)) {
                continue;
            }
            const auto onCurve = segment->point(t);
            if (!onCurve) {
                continue;
            }
            const double offset = onCurve->value(along) - origin;
            if (offset < 0.0) {
                if (!before || offset > before->offset || (offset == before->offset && index < before->index)) {
                    before = Crossing { offset, t, segment, index };
                }
            } else if (!after || offset < after->offset || (offset == after->offset && index < after->index)) {
                after = Crossing { offset, t, segment, index };
            }
        }
    }
    return nearest;
}

} // namespace

OutlineSegments outlineSegments(const Chain& chain)
{
    OutlineSegments segments;
    chain.forEach([&segments](const Chain::Member& member) {
        if (const auto* segment = dynamic_cast<const Segment*>(member.get())) {
            segments.push_back(segment);
        }
    });
    return segments;
}

bool outlineContains(const OutlineSegments& segments, const Point& point, bool orientation, bool alongY)
{
    const auto [before, after] = nearestCrossings(segments, point, alongY);
    if (!before && !after) {
        return false;
    }
    const bool w = alongY ? orientation : !orientation;
    if (before && after) {
        const auto sb = usableSlopeOf(*before, alongY);
        const auto sa = usableSlopeOf(*after, alongY);
        if ((isInterior(before->t) || isInterior(after->t)) && sb && sa && ((*sa > 0.0) == (*sb < 0.0))) {
            return (*sb < 0.0) != w;
        }
    } else if (before) {
        const auto sb = usableSlopeOf(*before, alongY);
        if (isInterior(before->t) && sb && (*sb < 0.0) == w) {
            return false;
        }
    } else {
        const auto sa = usableSlopeOf(*after, alongY);
        if (isInterior(after->t) && sa && (*sa > 0.0) == w) {
            return false;
        }
    }
    // Undecided by the nearest crossings: try the other ray, then the general winding test.
    if (!alongY) {
        return outlineContains(segments, point, orientation, true);
    }
    return platformContains(segments, point);
}

bool Chain::contains(const Point& point, bool orientation, bool alongY) const
{
    return outlineContains(outlineSegments(*this), point, orientation, alongY);
}

bool Chain::contains(const Point& point, const std::vector<std::shared_ptr<Chain>>& chains)
{
    std::vector<std::pair<std::shared_ptr<Chain>, double>> byArea;
    byArea.reserve(chains.size());
    for (const auto& chain : chains) {
        byArea.emplace_back(chain, chain->signedArea());
    }
    std::stable_sort(byArea.begin(), byArea.end(),
        [](const auto& a, const auto& b) { return std::abs(a.second) < std::abs(b.second); });
    for (const auto& [chain, area] : byArea) {
        if (chain->contains(point, area > 0.0, false)) {
            return area > 0.0;
        }
    }
    return false;
}

bool Chain::encloses(const Point& point) const
{
    return contains(point, std::vector<std::shared_ptr<Chain>> { std::const_pointer_cast<Chain>(shared_from_this()) });
}

} // namespace graphics
