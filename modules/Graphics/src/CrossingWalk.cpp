#include "CrossingWalk.hpp"

#include "ChainMembers.hpp"
#include <Graphics/KernelErrors.hpp>
#include <Graphics/Line.hpp>
#include <Graphics/PathOperations.hpp>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>

namespace graphics::detail {

namespace {

// Where two outlines run along each other, the points that split both at a crossing agree only to rounding.
constexpr double coincidenceTolerance = 1e-6;

bool isNear(const Point& a, const Point& b)
{
    return Point::distance(a, b) <= coincidenceTolerance;
}

bool isSpot(const Segment& s)
{
    return isNear(s.p0(), s.p3()) && isNear(s.p0(), s.p1()) && isNear(s.p0(), s.p2());
}

// Whether the segment's handles lie on its chord, between its ends: it traces the chord.
bool tracesChord(const Segment& s)
{
    const Point chord = s.p3() - s.p0();
    const double length = chord.dot(chord);
    for (const Point& handle : { s.p1(), s.p2() }) {
        const double along = (handle - s.p0()).dot(chord) / length;
        if (Line::distance(handle, s.p0(), chord) > coincidenceTolerance || along < 0.0 || along > 1.0) {
            return false;
        }
    }
    return true;
}

// Whether `back` runs exactly back along `out`, so that the two enclose nothing between them.
bool runsBackAlong(const Segment& out, const Segment& back)
{
    if (!isNear(out.p0(), back.p3()) || !isNear(out.p3(), back.p0()) || isNear(out.p0(), out.p3())) {
        return false;
    }
    return (isNear(out.p1(), back.p2()) && isNear(out.p2(), back.p1())) || (tracesChord(out) && tracesChord(back));
}

// The loop without its spikes: where one outline's run and the other's run along the same stretch both end up in
// the loop, it goes out along that stretch and straight back, and the two copies cancel (with any segments of a
// single spot at the turn). A loop that is all spikes encloses nothing and is left empty.
SegmentList withoutSpikes(const SegmentList& loop)
{
    std::deque<std::shared_ptr<Segment>> kept;
    // Where the last kept segment that is not a single spot stands.
    const auto lastStretch = [&kept]() -> std::optional<std::size_t> {
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (!isSpot(*kept[i])) {
                return i;
            }
        }
        return std::nullopt;
    };
    for (const auto& segment : loop) {
        if (const auto last = lastStretch(); last && runsBackAlong(*kept[*last], *segment)) {
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
            continue;
        }
        kept.push_back(segment);
    }
    // The loop is closed: a spike may straddle its start.
    for (;;) {
        const auto last = lastStretch();
        std::size_t first = 0;
        while (first < kept.size() && isSpot(*kept[first])) {
            ++first;
        }
        if (!last || first >= *last || !runsBackAlong(*kept[*last], *kept[first])) {
            break;
        }
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first) + 1);
    }
    if (std::all_of(kept.begin(), kept.end(), [](const auto& segment) { return isSpot(*segment); })) {
        return {};
    }
    return { kept.begin(), kept.end() };
}

} // namespace

std::vector<model::Path> walkLoops(std::vector<Chain::Member> crossings, std::size_t stepLimit, const WalkStep& step)
{
    std::vector<model::Path> loops;
    while (!crossings.empty()) {
        const Chain::Member start = crossings.front();
        SegmentList loop;
        Chain::Member current = start;
        for (std::size_t steps = 0;; ++steps) {
            if (steps > stepLimit) {
                throw ShapeException(ShapeError::unexpectedCondition);
            }
            if (asIntersection(current)) {
                const std::size_t before = crossings.size();
                removeFirstIdentical(crossings, current);
                if (crossings.size() == before) {
                    throw ShapeException(ShapeError::unexpectedCondition);
                }
            }
            const Chain::Member next = step(current, loop);
            if (next == start) {
                break;
            }
            current = next;
        }
        if (auto path = pathFromSegments(withoutSpikes(loop), true)) {
            loops.push_back(std::move(*path));
        }
    }
    return loops;
}

} // namespace graphics::detail
