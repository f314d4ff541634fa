#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/Segment.hpp>

#include "IntersectionSteps.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace graphics {

namespace {

constexpr double boxSlack = 1e-7;
constexpr double endMargin = Numerical::endMargin;
constexpr double pointTolerance = Numerical::pointTolerance;

using ParameterPair = std::pair<double, double>;

bool controlBoxesMeet(const Segment& a, const Segment& b)
{
    const BoundingBox ha = a.hullBox();
    const BoundingBox hb = b.hullBox();
    return hb.minX < ha.maxX + boxSlack && ha.minX - boxSlack < hb.maxX && hb.minY < ha.maxY + boxSlack
        && ha.minY - boxSlack < hb.maxY;
}

// Two (this t, that t) pairs bounding a stretch where the segments coincide, or nothing.
std::optional<std::array<ParameterPair, 2>> overlapParameters(Segment& self, Segment& other)
{
    const bool selfStraight = self.isStraight();
    const bool otherStraight = other.isStraight();
    const bool otherIsReference = Point::distance(other.p0(), other.p3()) > Point::distance(self.p0(), self.p3());
    const Segment& r = otherIsReference ? other : self;
    const Segment& s = otherIsReference ? self : other;
    const Point direction = r.p3() - r.p0();
    const auto nearLine = [&](const Point& p) { return Line::distance(p, r.p0(), direction) < pointTolerance; };
    bool collinear = false;
    if (nearLine(s.p1()) && nearLine(s.p3())) {
        if (selfStraight && otherStraight) {
            collinear = true;
        } else if (nearLine(r.p1()) && nearLine(r.p2()) && nearLine(s.p2())) {
            collinear = true;
        } else if (selfStraight != otherStraight) {
            return std::nullopt;
        }
    } else if (selfStraight || otherStraight) {
        return std::nullopt;
    }

    std::vector<ParameterPair> pairs;
    const auto add = [&pairs](const ParameterPair& pair) {
        if (pairs.empty()
            || (std::abs(pair.first - pairs[0].first) > endMargin
                && std::abs(pair.second - pairs[0].second) > endMargin)) {
            pairs.push_back(pair);
        }
    };
    const std::array<std::function<std::optional<ParameterPair>()>, 4> probes {
        [&]() -> std::optional<ParameterPair> {
            if (const auto t = other.parameterOf(self.p0())) {
                return ParameterPair { 0.0, *t };
            }
            return std::nullopt;
        },
        [&]() -> std::optional<ParameterPair> {
            if (const auto t = other.parameterOf(self.p3())) {
                return ParameterPair { 1.0, *t };
            }
            return std::nullopt;
        },
        [&]() -> std::optional<ParameterPair> {
            if (const auto t = self.parameterOf(other.p0())) {
                return ParameterPair { *t, 0.0 };
            }
            return std::nullopt;
        },
        [&]() -> std::optional<ParameterPair> {
            if (const auto t = self.parameterOf(other.p3())) {
                return ParameterPair { *t, 1.0 };
            }
            return std::nullopt;
        },
    };
    for (std::size_t i = 0; i < probes.size() && pairs.size() < 2; ++i) {
        if (const auto pair = probes[i]()) {
            add(*pair);
        }
        if (i == 2 && pairs.empty()) {
            return std::nullopt;
        }
    }
    if (pairs.size() < 2) {
        return std::nullopt;
    }
    const std::array<ParameterPair, 2> result { pairs[0], pairs[1] };
    if (collinear) {
        return result;
    }
    const auto thisPart = self.part(pairs[0].first, pairs[1].first);
    const auto thatPart = other.part(pairs[0].second, pairs[1].second);
    const auto agree = [](double a, double b) { return std::abs(a - b) < pointTolerance; };
    if (agree(thisPart->x1, thatPart->x1) && agree(thisPart->y1, thatPart->y1) && agree(thisPart->x2, thatPart->x2)
        && agree(thisPart->y2, thatPart->y2)) {
        return result;
    }
    return std::nullopt;
}

void intersectStraightSegments(const std::shared_ptr<Segment>& self, const std::shared_ptr<Segment>& other,
    LocationList& list, const IntersectionSettings& settings)
{
    // The crossing is taken on this segment's chord.
    if (const auto point = Line::intersection(other->chordLine(), self->chordLine(), false)) {
        detail::recordIntersection(
            list, settings, { self, std::nullopt, *point }, { other, std::nullopt, *point }, false);
    }
}

void intersectStraightAndCurve(const std::shared_ptr<Segment>& self, const std::shared_ptr<Segment>& other,
    bool selfIsLine, LocationList& list, const IntersectionSettings& settings)
{
    const auto& line = selfIsLine ? self : other;
    const auto& curve = selfIsLine ? other : self;
    const double angle = std::atan2(line->y3 - line->y0, line->x3 - line->x0);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const auto moved = [&](const Point& p) {
        const Point d = p - line->p0();
        return Point { cosine * d.x + sine * d.y, -sine * d.x + cosine * d.y };
    };
    const auto inLineFrame
        = Segment::make(moved(curve->p0()), moved(curve->p1()), moved(curve->p2()), moved(curve->p3()));
    for (const double u : inLineFrame->roots(Axis::y, 0.0, RootRange { 0.0, 1.0 })) {
        const auto onCurve = curve->point(u);
        if (!onCurve) {
            continue;
        }
        const auto v = line->parameterOf(*onCurve);
        if (!v) {
            continue;
        }
        const auto onLine = line->point(*v);
        if (!onLine) {
            continue;
        }
        detail::HitSide lineSide { line, *v, *onLine };
        detail::HitSide curveSide { curve, u, *onCurve };
        const auto& thatSide = selfIsLine ? curveSide : lineSide;
        if (settings.options.contains(IntersectOptions::excludeEndJoint) && *thatSide.t <= endMargin) {
            continue;
        }
        if (selfIsLine) {
            detail::recordIntersection(list, settings, lineSide, curveSide, false);
        } else {
            detail::recordIntersection(list, settings, curveSide, lineSide, false);
        }
        if (settings.options.contains(IntersectOptions::firstOnly) && !list.empty()) {
            return;
        }
    }
}

double cross(const Point& u, const Point& v)
{
    return u.x * v.y - u.y * v.x;
}

// The two parameters at which a cubic passes the same point, when both lie in [0, 1]: with s = t1 + t2 and
// p = t1 t2, B(t1) = B(t2) reduces to a (s^2 - p) + b s + c = 0 on both axes.
std::optional<std::pair<double, double>> doublePoint(const Segment& segment)
{
    const auto k = segment.coefficients();
    const Point a { k[0], k[1] };
    const Point b { k[2], k[3] };
    const Point c { k[4], k[5] };
    const double denominator = a.y * b.x - a.x * b.y;
    if (denominator == 0.0) {
        return std::nullopt;
    }
    const double sum = (a.x * c.y - a.y * c.x) / denominator;
    const double product
        = std::abs(a.x) >= std::abs(a.y) ? sum * sum + (b.x * sum + c.x) / a.x : sum * sum + (b.y * sum + c.y) / a.y;
    const double discriminant = sum * sum - 4.0 * product;
    if (!(discriminant > 0.0)) {
        return std::nullopt;
    }
    const double root = std::sqrt(discriminant);
    const auto inRange = [](double t) { return t > -Numerical::zeroTolerance && t < 1.0 + Numerical::zeroTolerance; };
    const double t1 = (sum - root) / 2.0;
    const double t2 = (sum + root) / 2.0;
    if (!inRange(t1) || !inRange(t2)) {
        return std::nullopt;
    }
    return std::make_pair(Numerical::clamp(t1, 0.0, 1.0), Numerical::clamp(t2, 0.0, 1.0));
}

void loopIntersections(const std::shared_ptr<Segment>& self, LocationList& list, const IntersectionSettings& settings)
{
    const Point a = self->p1() - self->p0();
    const Point b = self->p2() - self->p0();
    const Point c = self->p3() - self->p0();
    const double m = c.y * a.x - c.x * a.y;
    const double l = c.y * b.x - c.x * b.y;
    const auto sign = [](double value) { return (value > 0.0) - (value < 0.0); };
    if (sign(l) == sign(m)) {
        const double o = (self->y1 - self->y3) * (self->x0 - self->x2) + (self->x1 - self->x3) * (self->y2 - self->y0);
        if ((o < 0.0 && m < 0.0) || (o > 0.0 && m > 0.0)) {
            return;
        }
    }
    const Point hA = self->p1() - self->p0();
    const Point hC = self->p0() - 2.0 * self->p1() + self->p2();
    const Point hD = self->p3() - 3.0 * self->p2() + 3.0 * self->p1() - self->p0();
    if (cross(hA, hD) * cross(hA, hD) - 4.0 * cross(hA, hC) * cross(hC, hD) >= 0.0) {
        return;
    }
    const auto candidates = Numerical::cubicRoots(
        hD.dot(hD), 3.0 * hC.dot(hD), 2.0 * hC.dot(hC) + hA.dot(hD), hA.dot(hC), RootRange { 0.0, 1.0 });
    std::optional<double> apex;
    double greatestCurvature = 0.0;
    for (const double t : candidates) {
        const auto curvature = self->curvature(t);
        if (curvature && std::abs(*curvature) > greatestCurvature) {
            greatestCurvature = std::abs(*curvature);
            apex = t;
        }
    }
    if (!apex) {
        return;
    }
    const double u = *apex;
    const auto [first, second] = self->split(u);
    IntersectionSettings halves = settings;
    halves.options.insert(IntersectOptions::excludeEndJoint);
    halves.transform = [u](double t1, double t2) { return std::make_pair(u * t1, u + (1.0 - u) * t2); };
    // The two halves lie on one implicit curve, so implicitisation cannot separate them; their crossing is the
    // double point of the whole cubic, recorded on the halves as the intersection of the two would be.
    if (const auto crossing = doublePoint(*self); crossing && crossing->first <= u && crossing->second >= u) {
        detail::recordIntersection(list, halves, { first, crossing->first / u, std::nullopt },
            { second, (crossing->second - u) / (1.0 - u), std::nullopt }, false);
    }
    // The hits were recorded on the halves with parameters of the whole segment: move them onto it.
    for (const auto& location : list) {
        const auto partner = location->intersection();
        const auto here = self->point(location->t);
        const auto there = partner ? self->point(partner->t) : std::nullopt;
        if (!partner || !here || !there) {
            throw SegmentException(SegmentError::unexpectedCondition);
        }
        location->segment = self;
        location->point = *here;
        partner->segment = self;
        partner->point = *there;
    }
}

} // namespace

namespace detail {

void recordIntersection(
    LocationList& list, const IntersectionSettings& settings, HitSide thisSide, HitSide thatSide, bool isOverlap)
{
    const bool excludeStart = settings.options.contains(IntersectOptions::excludeStartJoint) && !isOverlap;
    const bool excludeEnd = settings.options.contains(IntersectOptions::excludeEndJoint) && !isOverlap;
    const auto admitted = [](HitSide& side, double lo, double hi) {
        if (!side.t) {
            if (!side.point) {
                return false;
            }
            side.t = side.segment->parameterOf(*side.point);
            if (!side.t) {
                return false;
            }
        }
        return *side.t >= lo && *side.t <= hi;
    };
    if (!admitted(thisSide, excludeStart ? endMargin : 0.0, excludeEnd ? 1.0 - endMargin : 1.0)
        || !admitted(thatSide, excludeEnd ? endMargin : 0.0, excludeStart ? 1.0 - endMargin : 1.0)) {
        return;
    }
    if (settings.transform) {
        std::tie(*thisSide.t, *thatSide.t) = settings.transform(*thisSide.t, *thatSide.t);
    }
    for (HitSide* side : { &thisSide, &thatSide }) {
        if (!side->point) {
            side->point = side->segment->point(*side->t);
            if (!side->point) {
                return;
            }
        }
    }
    const auto thisLocation = SegmentLocation::make(thisSide.segment, *thisSide.t, thisSide.point, isOverlap);
    const auto thatLocation = SegmentLocation::make(thatSide.segment, *thatSide.t, thatSide.point, isOverlap);
    if (!thisLocation || !thatLocation) {
        return;
    }
    bool thatRepresents = false;
    const auto thisChain = thisLocation->segment->chain();
    if (thisChain && thisChain == thatLocation->segment->chain()) {
        thatRepresents = Chain::isOrderedBefore(thatLocation->segment, thisLocation->segment);
    }
    const auto& representative = thatRepresents ? thatLocation : thisLocation;
    SegmentLocation::pair(representative, thatRepresents ? thisLocation : thatLocation);
    if (!settings.filter || settings.filter(representative)) {
        list.push_back(representative);
    }
}

} // namespace detail

void Segment::intersect(const std::shared_ptr<Segment>& other, LocationList& list, const IntersectionSettings& settings)
{
    const auto self = this->self();
    if (!other) {
        loopIntersections(self, list, settings);
        return;
    }
    if (!controlBoxesMeet(*this, *other)) {
        return;
    }
    if (const auto overlap = overlapParameters(*this, *other)) {
        for (const auto& [thisT, thatT] : *overlap) {
            detail::recordIntersection(
                list, settings, { self, thisT, std::nullopt }, { other, thatT, std::nullopt }, true);
        }
        return;
    }
    const bool selfStraight = isStraight();
    const bool otherStraight = other->isStraight();
    const std::size_t countBefore = list.size();
    if (selfStraight && otherStraight) {
        intersectStraightSegments(self, other, list, settings);
    } else if (selfStraight || otherStraight) {
        intersectStraightAndCurve(self, other, selfStraight, list, settings);
    } else {
        detail::intersectCurves(self, other, list, settings);
    }
    if (settings.options.contains(IntersectOptions::firstOnly) && !list.empty()) {
        return;
    }
    if (selfStraight && otherStraight && list.size() > countBefore) {
        return;
    }
    struct EndPair {
        Point thisPoint;
        double thisT;
        Point thatPoint;
        double thatT;
        bool skipped;
    };
    const std::array<EndPair, 4> ends { {
        { p0(), 0.0, other->p0(), 0.0, false },
        { p0(), 0.0, other->p3(), 1.0, settings.options.contains(IntersectOptions::excludeStartJoint) },
        { p3(), 1.0, other->p0(), 0.0, settings.options.contains(IntersectOptions::excludeEndJoint) },
        { p3(), 1.0, other->p3(), 1.0, false },
    } };
    for (const EndPair& end : ends) {
        if (!end.skipped && Point::distance(end.thisPoint, end.thatPoint) <= pointTolerance) {
            detail::recordIntersection(
                list, settings, { self, end.thisT, end.thisPoint }, { other, end.thatT, end.thatPoint }, false);
        }
    }
}

LocationList Segment::intersections(
    const std::shared_ptr<Segment>& other, const std::optional<IntersectionSettings>& settings)
{
    LocationList list;
    intersect(other, list, settings.value_or(IntersectionSettings {}));
    return list;
}

LocationList Segment::selfIntersections()
{
    LocationList list;
    loopIntersections(self(), list, IntersectionSettings {});
    return list;
}

} // namespace graphics
