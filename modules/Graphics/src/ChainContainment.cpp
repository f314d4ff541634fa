#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

constexpr double usableSlope = 0.175;

struct Crossing {
    double offset;
    double t = 0.0;
    const Segment* segment = nullptr;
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

bool platformContains(const Chain& chain, const Point& point)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    bool started = false;
    chain.forEach([&](const Chain::Member& member) {
        const auto* segment = dynamic_cast<const Segment*>(member.get());
        if (!segment) {
            return;
        }
        if (!started) {
            path.moveTo(segment->x0, segment->y0);
            started = true;
        }
        path.cubicTo(segment->x1, segment->y1, segment->x2, segment->y2, segment->x3, segment->y3);
    });
    if (!started) {
        return false;
    }
    path.closeSubpath();
    return path.contains(point.toQPointF());
}

} // namespace

bool Chain::contains(const Point& point, bool orientation, bool alongY) const
{
    const Axis across = alongY ? Axis::x : Axis::y;
    const Axis along = alongY ? Axis::y : Axis::x;
    const double level = point.value(across);
    std::optional<Crossing> before;
    std::optional<Crossing> after;
    forEach([&](const Member& member) {
        const auto* segment = dynamic_cast<const Segment*>(member.get());
        if (!segment) {
            return;
        }
        const double c0 = segment->p0().value(across);
        const double c1 = segment->p1().value(across);
        const double c2 = segment->p2().value(across);
        const double c3 = segment->p3().value(across);
        if (level < std::min({ c0, c1, c2, c3 }) || level > std::max({ c0, c1, c2, c3 })) {
            return;
        }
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
            const double offset = onCurve->value(along) - point.value(along);
            if (offset < 0.0) {
                if (!before || offset > before->offset) {
                    before = Crossing { offset, t, segment };
                }
            } else if (!after || offset < after->offset) {
                after = Crossing { offset, t, segment };
            }
        }
    });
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
        return contains(point, orientation, true);
    }
    return platformContains(*this, point);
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
