#include "RegionOperation.hpp"
#include "ChainMembers.hpp"
#include "CrossingWalk.hpp"
#include "SharedStretches.hpp"
#include "SpuriousCrossings.hpp"

#include "ChainSplitting.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/PathOperations.hpp>

namespace graphics::detail {

namespace {

void splitAtCrossings(const ChainList& a, const ChainList& b)
{
    LocationList locations;
    for (const auto& chainA : a) {
        for (const auto& chainB : b) {
            for (const auto& member : chainA->elements()) {
                if (asSegment(member)) {
                    chainB->intersections(member, locations);
                }
            }
        }
    }
    splitChains(locations);
    // A loop that passes to both sides of the other outline through stretches they share changes sides at the
    // ends of those stretches, where splitting marks nothing, whether or not it also crosses the outline
    // elsewhere: unmarked, a run would reach past such an end to both sides. An end where it stays on one side is
    // a touch, removed once the runs are wound.
    for (const auto& [chains, others] : { std::pair { &a, &b }, std::pair { &b, &a } }) {
        for (const auto& chain : *chains) {
            if (liesOnBothSides(*chain, *others)) {
                markStretchEnds(locations, *chain);
            }
        }
    }
    // A chain crossing the other without a marker would pass for untouched, or carry windings that only look
    // alternating, and the result would fill the wrong side of it.
    if (!crossingsWithoutMarkers(locations).empty()) {
        throw ValidationException(ValidationError::windingsDoNotAlternate);
    }
}

std::vector<Chain::Member> crossingsOf(const ChainList& chains)
{
    std::vector<Chain::Member> crossings;
    for (const auto& chain : chains) {
        for (const auto& member : chain->elements()) {
            if (asIntersection(member)) {
                crossings.push_back(member);
            }
        }
    }
    return crossings;
}

std::size_t memberCount(const ChainList& a, const ChainList& b)
{
    std::size_t count = 0;
    for (const ChainList* list : { &a, &b }) {
        for (const auto& chain : *list) {
            count += chain->elements().size();
        }
    }
    return count;
}

std::shared_ptr<Segment> reversedCopy(const Segment& s)
{
    return Segment::make(s.p3(), s.p2(), s.p1(), s.p0());
}

std::vector<model::Path> traceLoops(const ChainList& a, const ChainList& b, const RegionOperationVariant& variant)
{
    // Every member is passed at most once per loop; more steps mean damaged links.
    const std::size_t stepLimit = 2 * memberCount(a, b) + 2;
    bool backwards = false;
    const WalkStep step = [&variant, &backwards](const Chain::Member& current, SegmentList& loop) {
        Chain::Member next;
        if (const auto crossing = asIntersection(current)) {
            if (crossing->side() == IntersectionSide::thatSide) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
            if (crossing->nextWinding == variant.stayWinding) {
                next = crossing->next();
                backwards = false;
            } else {
                const auto twin = crossing->that();
                if (!twin) {
                    throw ShapeException(ShapeError::unexpectedCondition);
                }
                next = variant.backwardsOnB ? twin->prev() : twin->next();
                backwards = variant.backwardsOnB;
            }
        } else if (const auto segment = asSegment(current)) {
            if (backwards) {
                loop.push_back(straightened(reversedCopy(*segment)));
                next = segment->prev();
            } else {
                loop.push_back(straightened(segment));
                next = segment->next();
            }
        } else {
            throw ShapeException(ShapeError::unknownType);
        }
        if (!next) {
            throw ShapeException(ShapeError::unknownType);
        }
        if (const auto crossing = asIntersection(next); crossing && crossing->side() == IntersectionSide::thatSide) {
            next = crossing->that();
            if (!next) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
        }
        return next;
    };
    return walkLoops(crossingsOf(a), stepLimit, step);
}

std::vector<model::Path> untouchedLoops(const ChainList& chains, RegionOperationVariant::UntouchedB form)
{
    using Form = RegionOperationVariant::UntouchedB;
    std::vector<model::Path> loops;
    for (const auto& chain : chains) {
        auto segs = segmentsOnly(*chain);
        if (!segs) {
            continue;
        }
        if (form == Form::reversedSegments) {
            SegmentList turned;
            for (auto it = segs->rbegin(); it != segs->rend(); ++it) {
                turned.push_back(reversedCopy(**it));
            }
            *segs = std::move(turned);
        }
        auto path = pathFromSegments(*segs, true);
        if (!path) {
            continue;
        }
        loops.push_back(form == Form::reversedPath ? reversed(*path) : std::move(*path));
    }
    return loops;
}

void windByMidpoints(const ChainList& a, const ChainList& b)
{
    assignWindings(a, b, AlongOtherOutline::byMidpoint);
    assignWindings(b, a, AlongOtherOutline::byMidpoint);
}

// Where the outlines share a stretch, A's run there decides the boundary. That needs a crossing marked wherever
// the outlines part; where one is missed, a touch on one outline faces a crossing on the other, and the midpoints
// alone decide as they must elsewhere. True when the shared stretches decided.
bool windAlongSharedStretches(const ChainList& a, const ChainList& b)
{
    assignWindings(a, b, AlongOtherOutline::byFilledSide);
    assignWindings(b, a, AlongOtherOutline::outside);
    if (touchesFaceTouches(a)) {
        return true;
    }
    windByMidpoints(a, b);
    return false;
}

} // namespace

RegionOperationResult combineRegions(const ChainList& a, const ChainList& b, const RegionOperationVariant& variant)
{
    splitAtCrossings(a, b);
    const bool byFilledSide = windAlongSharedStretches(a, b);
    if (removeTouches(a)) {
        if (byFilledSide) {
            windAlongSharedStretches(a, b);
        } else {
            windByMidpoints(a, b);
        }
    }
    validateIntersections(a);
    validateIntersections(b);
    // A crossing missed (where three outlines meet, or two only touch at a corner of repeated nodes) or a lobe wound
    // against the rest of its loop leaves windings that pass the checks above, and the walk would fill the wrong
    // side of an outline: such inputs are refused.
    validateTwinWindings(a);
    validateRunSides(a, b);
    validateRunSides(b, a);

    const std::vector<model::Path> traced = traceLoops(a, b, variant);
    validateTracedLoops(traced, a, b, variant.keepAInsideB);
    const std::vector<model::Path> untouchedA = untouchedLoops(a, RegionOperationVariant::UntouchedB::asBuilt);
    std::vector<model::Path> untouchedB = untouchedLoops(b, variant.untouchedB);
    // A loop of B along A's outline adds no boundary that A's own loop there does not decide; taken as well, it
    // would be a second copy of that boundary.
    std::erase_if(untouchedB, [&a](const model::Path& loop) { return runsAlong(loop, a); });
    const auto outlineOfA = variant.keepAInsideB ? isOutlineInside : isOutlineOutside;
    const auto holeOfA = variant.keepAInsideB ? isHoleInside : isHoleOutside;

    RegionOperationResult result;
    result.tracedAnyLoop = !traced.empty();
    std::vector<model::Path> outlines;
    for (const auto& loop : traced) {
        if (hasPositiveArea(loop)) {
            outlines.push_back(loop);
        }
    }
    for (const auto& loop : untouchedA) {
        if (outlineOfA(loop, b)) {
            outlines.push_back(loop);
        } else if (!holeOfA(loop, b)) {
            result.leftOutUntouchedA = true;
        }
    }
    for (const auto& loop : untouchedB) {
        if (isOutlineInside(loop, a)) {
            outlines.push_back(loop);
            result.usedUntouchedB = true;
        }
    }
    std::vector<model::Path> holes;
    for (const auto& loop : traced) {
        if (!hasPositiveArea(loop)) {
            holes.push_back(loop);
        }
    }
    for (const auto& loop : untouchedA) {
        if (holeOfA(loop, b)) {
            holes.push_back(loop);
        }
    }
    for (const auto& loop : untouchedB) {
        if (isHoleInside(loop, a)) {
            holes.push_back(loop);
            result.usedUntouchedB = true;
        }
    }
    // Where the outlines run along each other, a hole (a notch cut at the edge) or a second outline can share a
    // stretch with an outline; joined there, they are one boundary.
    std::vector<model::Path> loops = outlines;
    loops.insert(loops.end(), holes.begin(), holes.end());
    loops = joinedAtSharedStretches(loops);
    outlines.clear();
    holes.clear();
    for (auto& loop : loops) {
        (hasPositiveArea(loop) ? outlines : holes).push_back(std::move(loop));
    }
    result.regions = makeRegions(outlines);
    for (const auto& hole : holes) {
        placeHole(hole, result.regions);
    }
    return result;
}

} // namespace graphics::detail
