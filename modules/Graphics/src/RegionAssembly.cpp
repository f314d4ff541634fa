#include "RegionAssembly.hpp"
#include <Graphics/NodeOperations.hpp>
#include <Graphics/Segment.hpp>

#include "ChainContainment.hpp"
#include "ChainMembers.hpp"
#include "OutlineProximity.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace graphics {

namespace {

constexpr double validationTolerance = 1e-7;

struct SegmentPlace {
    std::shared_ptr<Segment> segment;
    double t;
};

// The place a fraction of the way along segments by arc length; nothing when they have no length or it cannot be
// found.
std::optional<SegmentPlace> placeAlong(const SegmentList& segs, double fraction)
{
    double total = 0.0;
    for (const auto& segment : segs) {
        total += segment->length();
    }
    double remaining = total * fraction;
    for (const auto& segment : segs) {
        const double length = segment->length();
        if (length > remaining) {
            const auto t = segment->parameterAtLength(remaining);
            return t ? std::optional(SegmentPlace { segment, *t }) : std::nullopt;
        }
        remaining -= length;
    }
    return std::nullopt;
}

// The place halfway along a run of segments.
SegmentPlace runProbe(const std::vector<Chain::Member>& run)
{
    SegmentList segs;
    for (const auto& member : run) {
        auto segment = asSegment(member);
        if (!segment) {
            throw ShapeException(ShapeError::unexpectedCondition);
        }
        segs.push_back(std::move(segment));
    }
    const auto halfway = placeAlong(segs, 0.5);
    if (!halfway || !halfway->segment->point(halfway->t)) {
        throw ShapeException(ShapeError::unexpectedCondition);
    }
    return *halfway;
}

// Within this distance a probe lies on an outline, and whether it is inside is a matter of rounding.
constexpr double onOutlineDistance = 1e-6;
// How far such a probe is moved to the filled side of its loop.
constexpr double filledSideStep = 1e-4;

bool liesOn(const Point& point, const OutlineProximity& outline)
{
    return outline.isWithin(point, onOutlineDistance);
}

// How far from the other outline a point of a run must lie to tell the run's side without rounding deciding it.
constexpr double offOutlineDistance = 1e-3;
// How far to either side of a traced loop's segment the kept area is tested: clearly off that segment.
constexpr double keptSideStep = 2 * offOutlineDistance;
constexpr double minimumTestedLength = 4 * keptSideStep;
// How much more area (relative, and absolute) a loop inside the chains may enclose than their largest outline.
constexpr double copiedAreaSlack = 1e-4;

// The point of a run farthest from the other chains' outline among its segments' quarter points, when that is
// clearly off the outline. A run that only partly runs along the other outline lies on one side of it elsewhere,
// and that side is the run's.
std::optional<Point> offOutlineProbe(const std::vector<Chain::Member>& run, const OutlineProximity& othersOutline)
{
    std::optional<Point> farthest;
    double farthestDistance = offOutlineDistance;
    for (const auto& member : run) {
        const auto segment = asSegment(member);
        for (const double t : { 0.25, 0.5, 0.75 }) {
            const auto point = segment ? segment->point(t) : std::nullopt;
            if (!point) {
                continue;
            }
            if (const double distance = othersOutline.distance(*point); distance > farthestDistance) {
                farthest = point;
                farthestDistance = distance;
            }
        }
    }
    return farthest;
}

// The point a hair to the filled side of a place on a loop: left of the walk, for outlines and holes alike.
Point towardsFilledSide(const SegmentPlace& place, const Point& point)
{
    const auto tangent = place.segment->tangent(place.t);
    return tangent ? Point { point.x - tangent->y * filledSideStep, point.y + tangent->x * filledSideStep } : point;
}

bool isInside(const Point& probe, const ChainList& chains)
{
    return Chain::contains(probe, chains);
}

} // namespace

std::vector<AreaChain> areaOrdered(const ChainList& chains)
{
    std::vector<AreaChain> ordered;
    ordered.reserve(chains.size());
    for (const auto& chain : chains) {
        ordered.emplace_back(chain, chain->signedArea());
    }
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const AreaChain& a, const AreaChain& b) { return std::abs(a.second) < std::abs(b.second); });
    return ordered;
}

std::optional<AreaChain> enclosingChain(double x, double y, const std::vector<AreaChain>& ordered)
{
    for (const auto& pair : ordered) {
        if (pair.first->contains(Point { x, y }, pair.second > 0.0, false)) {
            return pair;
        }
    }
    return std::nullopt;
}

namespace {

// 1 for a run inside the other chains, 0 outside. Halfway along a run that runs along their outline the answer
// would be a matter of rounding: the run's points off that outline decide, and where it has none and bounds its
// own chains' area and theirs alike (each is filled on one side of it only), `along` decides: by the side of the
// run its own chains fill, or outside.
int runWinding(const std::vector<Chain::Member>& run, const ChainList& own, const ChainList& others,
    const OutlineProximity& othersOutline, AlongOtherOutline along)
{
    const SegmentPlace place = runProbe(run);
    if (others.empty()) {
        return 0;
    }
    const Point probe = *place.segment->point(place.t);
    if (!liesOn(probe, othersOutline)) {
        return isInside(probe, others) ? 1 : 0;
    }
    if (const auto offOutline = offOutlineProbe(run, othersOutline)) {
        return isInside(*offOutline, others) ? 1 : 0;
    }
    const bool inside = isInside(probe, others);
    if (along == AlongOtherOutline::byMidpoint) {
        return inside ? 1 : 0;
    }
    // Halfway along may be a corner of both outlines, where a step to either side lands on one of them: the
    // segments' midpoints are tried after it.
    std::vector<SegmentPlace> places { place };
    for (const auto& member : run) {
        if (auto segment = asSegment(member)) {
            places.push_back({ std::move(segment), 0.5 });
        }
    }
    for (const auto& at : places) {
        const auto point = at.segment->point(at.t);
        if (!point) {
            continue;
        }
        const Point left = towardsFilledSide(at, *point);
        const Point right { 2 * point->x - left.x, 2 * point->y - left.y };
        const bool leftFilled = isInside(left, own);
        const bool leftInOthers = isInside(left, others);
        if (leftFilled == isInside(right, own) || leftInOthers == isInside(right, others)) {
            continue;
        }
        if (along == AlongOtherOutline::outside) {
            return 0;
        }
        return leftFilled == leftInOthers ? 1 : 0;
    }
    return inside ? 1 : 0;
}

struct Sides {
    bool inside = false;
    bool outside = false;
    bool both() const { return inside && outside; }
};

// The filled part of chains, as isInside tells it, with their areas worked out once for the many points a check
// tests.
class FilledArea {
public:
    explicit FilledArea(const ChainList& chains)
    {
        for (const auto& [chain, area] : areaOrdered(chains)) {
            outlines_.push_back({ outlineSegments(*chain), area > 0.0 });
        }
    }

    // The smallest outline around the point decides, as enclosingChain tells it.
    bool contains(const Point& point) const
    {
        for (const auto& outline : outlines_) {
            if (outlineContains(outline.segments, point, outline.isPositive)) {
                return outline.isPositive;
            }
        }
        return false;
    }

private:
    struct Outline {
        OutlineSegments segments;
        bool isPositive;
    };
    // Smallest area first; the chains stay alive with the operation's inputs.
    std::vector<Outline> outlines_;
};

// The sides of the other chains' outline that the midpoints of the members' segments lie on, leaving out those
// within `margin` of it.
Sides sidesOf(const std::vector<Chain::Member>& members, const OutlineProximity& othersOutline,
    const FilledArea& filled, double margin)
{
    Sides sides;
    for (const auto& member : members) {
        const auto segment = asSegment(member);
        const auto midpoint = segment ? segment->point(0.5) : std::nullopt;
        if (midpoint && !othersOutline.isWithin(*midpoint, margin)) {
            (filled.contains(*midpoint) ? sides.inside : sides.outside) = true;
        }
    }
    return sides;
}

bool isCrossing(const Chain::Member& member)
{
    return asIntersection(member) != nullptr;
}

using RunBody = std::function<void(Intersection& from, Intersection& to, const std::vector<Chain::Member>& run)>;

// Calls `body` with each run of the chain between one crossing and the next, and the crossings at its ends.
void forEachRun(const Chain& chain, const RunBody& body)
{
    const auto first = asIntersection(chain.first(isCrossing));
    if (!first) {
        return;
    }
    std::shared_ptr<Intersection> from = first;
    for (;;) {
        const Chain::Member start = from->next() ? from->next() : chain.head();
        // `first` stops at its start when it comes round without a crossing, and at a missing link.
        const auto to = asIntersection(chain.first(isCrossing, start));
        if (!to) {
            return;
        }
        body(*from, *to, chain.elements(from, to, false));
        if (to == first) {
            return;
        }
        from = to;
    }
}

} // namespace

bool liesOnBothSides(const Chain& chain, const ChainList& others)
{
    return sidesOf(chain.elements(), OutlineProximity(others), FilledArea(others), onOutlineDistance).both();
}

void assignWindings(const Chain& chain, const ChainList& others, AlongOtherOutline along)
{
    assignWindings(chain, { std::const_pointer_cast<Chain>(chain.shared_from_this()) }, others, along);
}

void assignWindings(const Chain& chain, const ChainList& own, const ChainList& others, AlongOtherOutline along)
{
    const OutlineProximity othersOutline(others);
    forEachRun(chain, [&](Intersection& from, Intersection& to, const std::vector<Chain::Member>& run) {
        const int winding = runWinding(run, own, others, othersOutline, along);
        from.nextWinding = winding;
        to.prevWinding = winding;
    });
}

void assignWindings(const ChainList& chains, const ChainList& others, AlongOtherOutline along)
{
    for (const auto& chain : chains) {
        assignWindings(*chain, chains, others, along);
    }
}

void validateIntersection(const Intersection& intersection, int& runningWinding, double tolerance)
{
    const auto prev = asSegment(intersection.prev());
    if (!prev) {
        throw ValidationException(ValidationError::prevNotSegment);
    }
    if (!(Point::distance(intersection.point(), prev->p3()) <= tolerance)) {
        throw ValidationException(ValidationError::prevPointDifferent);
    }
    const auto next = asSegment(intersection.next());
    if (!next) {
        throw ValidationException(ValidationError::nextNotSegment);
    }
    if (!(Point::distance(intersection.point(), next->p0()) <= tolerance)) {
        throw ValidationException(ValidationError::nextPointDifferent);
    }
    const auto isWinding = [](int value) { return value == 0 || value == 1; };
    if (!intersection.prevWinding) {
        throw ValidationException(ValidationError::prevWindingMissing);
    }
    if (!isWinding(*intersection.prevWinding)) {
        throw ValidationException(ValidationError::prevWindingInvalid);
    }
    if (!intersection.nextWinding) {
        throw ValidationException(ValidationError::nextWindingMissing);
    }
    if (!isWinding(*intersection.nextWinding)) {
        throw ValidationException(ValidationError::nextWindingInvalid);
    }
    if (*intersection.prevWinding == *intersection.nextWinding) {
        throw ValidationException(ValidationError::windingsDoNotAlternate);
    }
    if (*intersection.prevWinding != runningWinding) {
        throw ValidationException(ValidationError::windingsDoNotMatch);
    }
    runningWinding = *intersection.nextWinding;
}

void validateIntersections(const Chain& chain)
{
    std::vector<std::shared_ptr<Intersection>> crossings;
    chain.forEach([&crossings](const Chain::Member& member) {
        if (auto crossing = asIntersection(member)) {
            crossings.push_back(std::move(crossing));
        }
    });
    if (crossings.empty()) {
        return;
    }
    if (crossings.size() == 1) {
        throw ValidationException(ValidationError::singleIntersection);
    }
    if (!crossings.back()->nextWinding) {
        throw ValidationException(ValidationError::nextWindingMissing);
    }
    // The run before the first crossing is the run after the last one.
    int winding = *crossings.back()->nextWinding;
    for (const auto& crossing : crossings) {
        validateIntersection(*crossing, winding, validationTolerance);
    }
}

void validateIntersections(const ChainList& chains)
{
    for (const auto& chain : chains) {
        validateIntersections(*chain);
    }
}

void validateTwinWindings(const ChainList& chains)
{
    for (const auto& chain : chains) {
        chain->forEach([](const Chain::Member& member) {
            const auto crossing = asIntersection(member);
            const auto twin = crossing ? crossing->that() : nullptr;
            if (twin && (crossing->prevWinding != twin->nextWinding || crossing->nextWinding != twin->prevWinding)) {
                throw ValidationException(ValidationError::windingsDoNotMatch);
            }
        });
    }
}

void validateRunSides(const ChainList& chains, const ChainList& others)
{
    // Past a crossing missed where the outlines cross, a run (or a loop without crossings) lies on both sides of
    // the other outline: no winding is right for all of it, and the walk would fill the wrong side along part
    // of it.
    const FilledArea filled(others);
    const OutlineProximity othersOutline(others);
    const auto throwIfOnBothSides = [&othersOutline, &filled](const std::vector<Chain::Member>& run) {
        if (sidesOf(run, othersOutline, filled, offOutlineDistance).both()) {
            throw ValidationException(ValidationError::windingsDoNotAlternate);
        }
    };
    for (const auto& chain : chains) {
        if (!chain->first(isCrossing)) {
            throwIfOnBothSides(chain->elements());
            continue;
        }
        forEachRun(*chain, [&throwIfOnBothSides](Intersection&, Intersection&, const std::vector<Chain::Member>& run) {
            throwIfOnBothSides(run);
        });
    }
}

void validateTracedLoops(
    const std::vector<model::Path>& loops, const ChainList& a, const ChainList& b, bool keepInsideB)
{
    const FilledArea inA(a);
    const FilledArea inB(b);
    const OutlineProximity outlineOfA(a);
    const OutlineProximity outlineOfB(b);
    const auto isKept = [&](const Point& point) { return inA.contains(point) && inB.contains(point) == keepInsideB; };
    // Within a step of an outline, the side is a matter of rounding, and a sliver may be narrower still.
    const auto isClearlyOff = [&](const Point& point) {
        return !outlineOfA.isWithin(point, offOutlineDistance) && !outlineOfB.isWithin(point, offOutlineDistance);
    };
    for (const auto& loop : loops) {
        for (const auto& segment : segments(loop)) {
            const auto midpoint = segment->point(0.5);
            const auto tangent = segment->tangent(0.5);
            // Along a segment not much longer than the step, its ends' corners decide what lies beside it.
            if (!midpoint || !tangent || !(segment->length() > minimumTestedLength)) {
                continue;
            }
            const Point across { -tangent->y * keptSideStep, tangent->x * keptSideStep };
            const Point left { midpoint->x + across.x, midpoint->y + across.y };
            const Point right { midpoint->x - across.x, midpoint->y - across.y };
            // A spike (out along a stretch and straight back) has the same on both sides, and encloses nothing.
            // The sides are tested first: they rule out nearly every segment of a sound loop at less cost.
            if (isKept(right) && !isKept(left) && isClearlyOff(right) && isClearlyOff(left)) {
                throw ValidationException(ValidationError::windingsDoNotMatch);
            }
        }
    }
}

std::optional<Point> firstSegmentMidpoint(const model::Path& path)
{
    if (path.nodes.size() >= 2) {
        return makeSegment(path.nodes[0], path.nodes[1])->point(0.5);
    }
    // A closed loop of one node (the loop of a single cubic, as the shape analysis traces it) has its closing
    // segment.
    if (path.nodes.size() == 1 && path.isClosed) {
        return makeSegment(path.nodes[0], path.nodes[0])->point(0.5);
    }
    return std::nullopt;
}

namespace {

// Where an untouched loop is tested against the other side: halfway along it, or, when that point lies on or a
// hair off the other outline, at the first of a few other places along it that lies clearly off it (else a hair
// off it). A node may be where the loop touches the other outline (touches are removed before the walk), and the
// loop may run along it for a stretch, where the two copies of the stretch, each rounded to the paths' precision,
// may lie a hair apart: there inside or outside is a matter of rounding.
struct LoopProbe {
    SegmentPlace place;
    Point point;
    bool onOutline;
};

std::optional<LoopProbe> loopProbe(const model::Path& path, const ChainList& chains)
{
    const SegmentList segs = segments(path);
    const OutlineProximity outline(chains);
    std::optional<LoopProbe> first;
    std::optional<LoopProbe> hairOff;
    // Whether the place is clearly off the outline, noting the first place and the first a hair off it.
    const auto isClearlyOff = [&](const SegmentPlace& place, std::optional<LoopProbe>& clear) {
        const auto point = place.segment->point(place.t);
        if (!point) {
            return false;
        }
        const LoopProbe probe { place, *point, liesOn(*point, outline) };
        if (!outline.isWithin(*point, offOutlineDistance)) {
            clear = probe;
            return true;
        }
        if (!first) {
            first = probe;
        }
        if (!hairOff && !probe.onOutline) {
            hairOff = probe;
        }
        return false;
    };
    std::optional<LoopProbe> clear;
    for (const double fraction : { 0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875 }) {
        const auto place = placeAlong(segs, fraction);
        if (place && isClearlyOff(*place, clear)) {
            return clear;
        }
    }
    // The places above can all fall on stretches shared with the outline while a short side of the loop leaves
    // it (an opening sharing three sides with a larger one): every segment is tried before the loop passes for
    // one along the outline.
    for (const auto& segment : segs) {
        if (isClearlyOff({ segment, 0.5 }, clear)) {
            return clear;
        }
    }
    return hairOff ? hairOff : first;
}

// Whether a loop encloses no more area than the largest outline of the chains, as one inside their filled area
// must. A probe point may pass for inside where chains that fold back on themselves (spikes at repeated nodes)
// fill more than their area says.
bool fitsInside(const model::Path& path, const ChainList& chains)
{
    double largest = 0.0;
    for (const auto& chain : chains) {
        largest = std::max(largest, chain->signedArea());
    }
    // A copy of an outline, rounded to the paths' precision, encloses its area to a hair.
    return std::abs(signedArea(path)) <= largest * (1.0 + copiedAreaSlack) + copiedAreaSlack;
}

// Whether an untouched loop lies inside the other side's chains. A loop that runs all along the other outline (a
// copy of it) is tested a hair to its filled side, left of the walk for outlines and holes alike, since the
// question is where that filled side lies. A loop without length is tested at its first-segment midpoint.
bool loopIsInside(const model::Path& path, const ChainList& chains)
{
    if (!fitsInside(path, chains)) {
        return false;
    }
    const auto probe = loopProbe(path, chains);
    if (!probe) {
        const auto midpoint = firstSegmentMidpoint(path);
        return midpoint && isInside(*midpoint, chains);
    }
    return isInside(probe->onOutline ? towardsFilledSide(probe->place, probe->point) : probe->point, chains);
}

Point holeProbe(const model::Path& path)
{
    const auto probe = firstSegmentMidpoint(path);
    if (!probe) {
        throw ShapeException(ShapeError::emptyPath);
    }
    return *probe;
}

} // namespace

bool runsAlong(const model::Path& path, const ChainList& chains)
{
    const auto probe = loopProbe(path, chains);
    return probe && probe->onOutline;
}

bool isOutlineOutside(const model::Path& path, const ChainList& chains)
{
    return hasPositiveArea(path) && !loopIsInside(path, chains);
}

bool isOutlineInside(const model::Path& path, const ChainList& chains)
{
    return hasPositiveArea(path) && loopIsInside(path, chains);
}

bool isHoleOutside(const model::Path& path, const ChainList& chains)
{
    holeProbe(path); // a hole needs a first segment, as placing it does
    return !hasPositiveArea(path) && !loopIsInside(path, chains);
}

bool isHoleInside(const model::Path& path, const ChainList& chains)
{
    holeProbe(path); // a hole needs a first segment, as placing it does
    return !hasPositiveArea(path) && loopIsInside(path, chains);
}

std::vector<Region> makeRegions(const std::vector<model::Path>& outlines)
{
    std::vector<model::Path> sorted = outlines;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const model::Path& a, const model::Path& b) { return signedArea(a) < signedArea(b); });
    std::vector<Region> regions;
    regions.reserve(sorted.size());
    for (auto& outline : sorted) {
        Region region { std::make_shared<PathList>(std::vector<model::Path> { outline }), {} };
        const SegmentList segs = segments(outline);
        if (auto chain = Chain::make({ segs.begin(), segs.end() }, outline.isClosed)) {
            region.chains.push_back(std::move(chain));
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

void placeHole(const model::Path& hole, const std::vector<Region>& regions)
{
    const Point midpoint = holeProbe(hole);
    for (const auto& region : regions) {
        // A hole may share a stretch with the region's outline (a notch cut at its edge): tested there, it would
        // lie on the outline, inside or outside by rounding.
        const auto offOutline = loopProbe(hole, region.chains);
        const Point probe = offOutline && !offOutline->onOutline ? offOutline->point : midpoint;
        const auto deciding = enclosingChain(probe.x, probe.y, areaOrdered(region.chains));
        if (deciding && deciding->second > 0.0) {
            region.paths->paths.push_back(hole);
            return;
        }
    }
    throw ShapeException(ShapeError::containingPathNotFound);
}

} // namespace graphics
