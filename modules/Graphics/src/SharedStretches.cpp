#include "SharedStretches.hpp"

#include <Graphics/Line.hpp>
#include <Graphics/Segment.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <optional>

namespace graphics::detail {

namespace {

bool isSpot(const Segment& s, double tolerance)
{
    return s.p0().isClose(s.p3(), tolerance) && s.p0().isClose(s.p1(), tolerance) && s.p0().isClose(s.p2(), tolerance);
}

// Whether the segment's handles lie on its chord, between its ends: it traces the chord.
bool tracesChord(const Segment& s, double tolerance)
{
    const Point chord = s.p3() - s.p0();
    const double length = chord.dot(chord);
    for (const Point& handle : { s.p1(), s.p2() }) {
        const double along = (handle - s.p0()).dot(chord) / length;
        if (Line::distance(handle, s.p0(), chord) > tolerance || along < 0.0 || along > 1.0) {
            return false;
        }
    }
    return true;
}

// Whether `back` runs back along `out`, so that the two enclose nothing between them.
bool runsBackAlong(const Segment& out, const Segment& back, double tolerance)
{
    // Most pairs are told apart by one coordinate; the loops of a drawn shape have many segments.
    if (std::abs(out.x0 - back.x3) > tolerance || std::abs(out.x3 - back.x0) > tolerance) {
        return false;
    }
    if (!out.p0().isClose(back.p3(), tolerance) || !out.p3().isClose(back.p0(), tolerance)
        || out.p0().isClose(out.p3(), tolerance)) {
        return false;
    }
    return (out.p1().isClose(back.p2(), tolerance) && out.p2().isClose(back.p1(), tolerance))
        || (tracesChord(out, tolerance) && tracesChord(back, tolerance));
}

// Joins the first two loops where one runs back along a segment of the other; false when there are none.
bool joinFirstPair(std::vector<SegmentList>& loops, double tolerance)
{
    for (std::size_t i = 0; i < loops.size(); ++i) {
        for (std::size_t j = i + 1; j < loops.size(); ++j) {
            const SegmentList& first = loops[i];
            const SegmentList& second = loops[j];
            for (std::size_t a = 0; a < first.size(); ++a) {
                for (std::size_t b = 0; b < second.size(); ++b) {
                    if (!runsBackAlong(*first[a], *second[b], tolerance)) {
                        continue;
                    }
                    SegmentList joined(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(a));
                    for (std::size_t k = 1; k < second.size(); ++k) {
                        joined.push_back(second[(b + k) % second.size()]);
                    }
                    joined.insert(joined.end(), first.begin() + static_cast<std::ptrdiff_t>(a) + 1, first.end());
                    loops[i] = withoutSpikes(joined, tolerance);
                    loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(j));
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

SegmentList withoutSpikes(const SegmentList& loop, double tolerance)
{
    std::deque<std::shared_ptr<Segment>> kept;
    // Where the last kept segment that is not a single spot stands.
    const auto lastStretch = [&kept, tolerance]() -> std::optional<std::size_t> {
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (!isSpot(*kept[i], tolerance)) {
                return i;
            }
        }
        return std::nullopt;
    };
    for (const auto& segment : loop) {
        if (const auto last = lastStretch(); last && runsBackAlong(*kept[*last], *segment, tolerance)) {
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
            continue;
        }
        kept.push_back(segment);
    }
    // The loop is closed: a spike may straddle its start.
    for (;;) {
        const auto last = lastStretch();
        std::size_t first = 0;
        while (first < kept.size() && isSpot(*kept[first], tolerance)) {
            ++first;
        }
        if (!last || first >= *last || !runsBackAlong(*kept[*last], *kept[first], tolerance)) {
            break;
        }
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first) + 1);
    }
    if (std::all_of(
            kept.begin(), kept.end(), [tolerance](const auto& segment) { return isSpot(*segment, tolerance); })) {
        return {};
    }
    return { kept.begin(), kept.end() };
}

std::vector<model::Path> joinedAtSharedStretches(const std::vector<model::Path>& loops)
{
    std::vector<SegmentList> lists;
    lists.reserve(loops.size());
    for (const auto& loop : loops) {
        lists.push_back(segments(loop));
    }
    bool joinedAny = false;
    while (joinFirstPair(lists, pathStretchTolerance)) {
        joinedAny = true;
    }
    if (!joinedAny) {
        return loops;
    }
    std::vector<model::Path> joined;
    for (const auto& list : lists) {
        if (auto path = pathFromSegments(list, true)) {
            joined.push_back(std::move(*path));
        }
    }
    return joined;
}

} // namespace graphics::detail
