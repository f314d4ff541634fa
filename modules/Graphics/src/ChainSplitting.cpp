#include "ChainSplitting.hpp"
#include "Intersection.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

bool isInside(double t)
{
    return t > Numerical::endMargin && t < 1.0 - Numerical::endMargin;
}

// Inserts the marker at (segment, t) of the chain, splitting the segment when t is interior, and moves every
// tracked location on the split segment onto the part it now lies on.
void insertMarker(const std::shared_ptr<Intersection>& marker, std::shared_ptr<Segment> segment, double t,
    const std::shared_ptr<Chain>& chain, const LocationList& tracked)
{
    marker->setChain(chain);
    if (t == 0.0) {
        const auto before = segment->prev();
        marker->setPrev(before);
        marker->setNext(segment);
        marker->setPoint(segment->p0());
        if (before) {
            before->setNext(marker);
        }
        segment->setPrev(marker);
        return;
    }
    if (t == 1.0) {
        const auto after = segment->next();
        marker->setPrev(segment);
        marker->setNext(after);
        marker->setPoint(segment->p3());
        if (after) {
            after->setPrev(marker);
        }
        segment->setNext(marker);
        return;
    }
    const auto [first, second] = segment->split(t);
    first->setChain(chain);
    second->setChain(chain);
    first->setNext(marker);
    second->setPrev(marker);
    marker->setPrev(first);
    marker->setNext(second);
    marker->setPoint(second->p0());
    const auto before = segment->prev();
    const auto after = segment->next();
    if (before == segment) {
        // A closed chain of this one segment: the part after the hit links back to the part before it.
        first->setPrev(second);
        second->setNext(first);
    } else {
        first->setPrev(before);
        second->setNext(after);
        if (before) {
            before->setNext(first);
        }
        if (after) {
            after->setPrev(second);
        }
    }
    if (chain->head() == segment) {
        chain->setHead(first);
    }
    segment->setPrev(nullptr);
    segment->setNext(nullptr);
    segment->setChain(nullptr);
    for (const auto& location : tracked) {
        if (location->segment != segment) {
            continue;
        }
        if (location->t < t) {
            location->segment = first;
            location->t = location->t / t;
        } else {
            location->segment = second;
            location->t = (location->t - t) / (1.0 - t);
        }
    }
}

// The nearest segment before or after a member; past intersection markers when asked. Nothing where the chain
// ends or holds no segment that way.
std::shared_ptr<Segment> segmentBeside(Chain::Member member, bool forward, bool pastMarkers)
{
    const Chain::Member start = member;
    member = forward ? member->next() : member->prev();
    while (pastMarkers && member && member != start && std::dynamic_pointer_cast<Intersection>(member)) {
        member = forward ? member->next() : member->prev();
    }
    return std::dynamic_pointer_cast<Segment>(member);
}

// The segments before and after a location's point, when both are segments.
std::optional<std::pair<std::shared_ptr<Segment>, std::shared_ptr<Segment>>> neighbours(
    const SegmentLocation& location, bool pastMarkers)
{
    const auto& segment = location.segment;
    std::shared_ptr<Segment> before = segment;
    std::shared_ptr<Segment> after = segment;
    if (!isInside(location.t)) {
        if (location.t <= Numerical::endMargin) {
            before = segmentBeside(segment, false, pastMarkers);
        } else {
            after = segmentBeside(segment, true, pastMarkers);
        }
    }
    if (!before || !after) {
        return std::nullopt;
    }
    return std::make_pair(before, after);
}

double angleInDegrees(const Point& v)
{
    if (Numerical::isZero(v.x) && Numerical::isZero(v.y)) {
        return 0.0;
    }
    return std::atan2(v.y, v.x) * 180.0 / 3.141592653589793;
}

// Whether the angle lies in the open sector turning from lo to hi.
bool inSector(double angle, double lo, double hi)
{
    return lo < hi ? (lo < angle && angle < hi) : (angle > lo || angle < hi);
}

struct Rays {
    Point backward;
    Point forward;
};

// Whether two rays point the same way, up to rounding: the curves run on together along them.
bool sameDirection(const Point& u, const Point& v)
{
    const double scale = std::sqrt(u.dot(u) * v.dot(v));
    return scale > 0.0 && u.dot(v) > 0.0 && std::abs(u.x * v.y - u.y * v.x) <= scale * Numerical::collinearTolerance;
}

// Whether the curves share a ray: a stretch along which they run together starts here.
bool shareARay(const Rays& a, const Rays& b)
{
    for (const Point& u : { a.backward, a.forward }) {
        for (const Point& v : { b.backward, b.forward }) {
            if (sameDirection(u, v)) {
                return true;
            }
        }
    }
    return false;
}

// The directions from `origin` back along and forward along the curve through a location.
std::optional<Rays> raysAround(const SegmentLocation& location, const std::shared_ptr<Segment>& before,
    const std::shared_ptr<Segment>& after, double offset, const Point& origin)
{
    if (isInside(location.t)) {
        const auto tangent = location.segment->tangent(location.t);
        if (!tangent) {
            return std::nullopt;
        }
        return Rays { -*tangent, *tangent };
    }
    const auto forwardT = after->parameterAtLength(offset);
    const auto backwardT = before->parameterAtLength(-offset);
    const auto forwardPoint = forwardT ? after->point(*forwardT) : std::nullopt;
    const auto backwardPoint = backwardT ? before->point(*backwardT) : std::nullopt;
    if (!forwardPoint || !backwardPoint) {
        return std::nullopt;
    }
    return Rays { *backwardPoint - origin, *forwardPoint - origin };
}

// The crossing test of a location and its partner. Past markers, it sees the curves through a point where an
// earlier pair of markers already stands.
bool crosses(const SegmentLocation& location, const SegmentLocation& partner, bool pastMarkers)
{
    const bool thisInside = isInside(location.t);
    const bool thatInside = isInside(partner.t);
    if (thisInside && thatInside) {
        return !location.isTangent();
    }
    const auto thisNeighbours = neighbours(location, pastMarkers);
    const auto thatNeighbours = neighbours(partner, pastMarkers);
    if (!thisNeighbours || !thatNeighbours) {
        return false;
    }
    double shortest = std::numeric_limits<double>::infinity();
    if (!thisInside) {
        shortest = std::min({ shortest, thisNeighbours->first->length(), thisNeighbours->second->length() });
    }
    if (!thatInside) {
        shortest = std::min({ shortest, thatNeighbours->first->length(), thatNeighbours->second->length() });
    }
    const double offset = shortest / 64.0;
    const auto thisRays = raysAround(location, thisNeighbours->first, thisNeighbours->second, offset, location.point);
    const auto thatRays = raysAround(partner, thatNeighbours->first, thatNeighbours->second, offset, location.point);
    if (!thisRays || !thatRays) {
        return false;
    }
    // A ray on the boundary of the other curve's sectors lies in neither, and the curves do not cross here: they
    // part at the far end of the stretch they share, or not at all, which the stretch's ends decide. Rounding
    // must not tip such a ray into a sector (a direction of -180 degrees against one of 180).
    if (shareARay(*thisRays, *thatRays)) {
        return false;
    }
    const double a1 = angleInDegrees(thisRays->backward);
    const double a2 = angleInDegrees(thisRays->forward);
    const double a3 = angleInDegrees(thatRays->backward);
    const double a4 = angleInDegrees(thatRays->forward);
    // The two directions of one curve lie in different sectors cut out by the two directions of the other.
    if (thisInside) {
        return (inSector(a1, a3, a4) != inSector(a2, a3, a4)) && (inSector(a1, a4, a3) != inSector(a2, a4, a3));
    }
    return (inSector(a3, a1, a2) != inSector(a4, a1, a2)) && (inSector(a3, a2, a1) != inSector(a4, a2, a1));
}

// The markers at either end of a location's segment. Not only at an end: the solver may give one crossing as
// several hits a hair apart, and those left over lie a little way into the segment beside their markers.
std::vector<std::shared_ptr<Intersection>> markersBeside(const SegmentLocation& location)
{
    std::vector<std::shared_ptr<Intersection>> markers;
    for (const auto& member : { location.segment->prev(), location.segment->next() }) {
        if (auto marker = std::dynamic_pointer_cast<Intersection>(member)) {
            markers.push_back(std::move(marker));
        }
    }
    return markers;
}

// Whether a pair of twin markers stands beside the location on one side and beside its partner on the other.
bool standsAtMarkerPair(const SegmentLocation& location, const SegmentLocation& partner)
{
    const auto here = markersBeside(location);
    const auto there = markersBeside(partner);
    return std::any_of(here.begin(), here.end(), [&there](const std::shared_ptr<Intersection>& marker) {
        const auto twin = marker->that();
        return std::find(there.begin(), there.end(), twin) != there.end();
    });
}

// Whether a marker already stands at the location, at an end of its segment.
bool hasMarkerAtEnd(const SegmentLocation& location)
{
    const auto beside = location.t <= Numerical::endMargin ? location.segment->prev()
        : location.t >= 1.0 - Numerical::endMargin         ? location.segment->next()
                                                           : nullptr;
    return std::dynamic_pointer_cast<Intersection>(beside) != nullptr;
}

// The locations and their partners, all of which move along with the segments they are on as those are split.
LocationList withPartners(const LocationList& locations)
{
    LocationList tracked = locations;
    for (const auto& location : locations) {
        if (auto partner = location->intersection()) {
            tracked.push_back(std::move(partner));
        }
    }
    return tracked;
}

// Links a pair of twin markers into the chains at a location and its partner.
void insertMarkerPair(const SegmentLocation& location, const SegmentLocation& partner,
    const std::shared_ptr<Chain>& thisChain, const std::shared_ptr<Chain>& thatChain, const LocationList& tracked)
{
    const auto thisMarker = Intersection::make(IntersectionSide::thisSide, location.point, location.isOverlap);
    const auto thatMarker = Intersection::make(IntersectionSide::thatSide, partner.point, partner.isOverlap);
    Intersection::pairTwins(thisMarker, thatMarker);
    insertMarker(thisMarker, location.segment, location.t, thisChain, tracked);
    insertMarker(thatMarker, partner.segment, partner.t, thatChain, tracked);
}

} // namespace

bool SegmentLocation::isTangent() const
{
    const auto partner = intersection();
    if (!partner) {
        return false;
    }
    const auto u = segment->tangent(t);
    const auto w = partner->segment->tangent(partner->t);
    if (!u || !w) {
        return false;
    }
    const bool parallel
        = std::abs(u->x * w->y - u->y * w->x) <= std::sqrt(u->dot(*u) * w->dot(*w)) * Numerical::fineTolerance;
    if (!parallel) {
        return false;
    }
    if (!segment->isStraight() || !partner->segment->isStraight()) {
        return true;
    }
    return !Line::intersection(segment->chordLine(), partner->segment->chordLine(), false);
}

bool SegmentLocation::isCrossing() const
{
    const auto partner = intersection();
    return partner && crosses(*this, *partner, false);
}

void splitChains(const LocationList& locations)
{
    for (const auto& location : locations) {
        if (!location->intersection()) {
            throw IntersectionException(IntersectionError::unexpectedCondition);
        }
    }
    const LocationList tracked = withPartners(locations);
    for (const auto& location : locations) {
        const auto partner = location->intersection();
        const auto thisChain = location->segment->chain();
        const auto thatChain = partner ? partner->segment->chain() : nullptr;
        if (!thisChain || !thatChain) {
            throw IntersectionException(IntersectionError::unexpectedCondition);
        }
        if (location->isCrossing()) {
            insertMarkerPair(*location, *partner, thisChain, thatChain, tracked);
        }
    }
}

void markStretchEnds(const LocationList& locations, const Chain& chain)
{
    const LocationList tracked = withPartners(locations);
    for (const auto& location : locations) {
        const auto partner = location->intersection();
        const auto thisChain = location->segment->chain();
        const auto thatChain = partner ? partner->segment->chain() : nullptr;
        if (location->isOverlap && thisChain && thatChain && (thisChain.get() == &chain || thatChain.get() == &chain)
            && !hasMarkerAtEnd(*location) && !hasMarkerAtEnd(*partner)) {
            insertMarkerPair(*location, *partner, thisChain, thatChain, tracked);
        }
    }
}

LocationList crossingsWithoutMarkers(const LocationList& locations)
{
    LocationList left;
    for (const auto& location : locations) {
        const auto partner = location->intersection();
        if (partner && !standsAtMarkerPair(*location, *partner) && crosses(*location, *partner, true)) {
            left.push_back(location);
        }
    }
    return left;
}

} // namespace graphics
