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

// A straight segment cut into straight parts where it reaches the distances along it given, those a tolerance or
// more inside its ends; nothing when none is.
std::optional<SegmentList> cutAt(const Segment& segment, double from, double to, double tolerance)
{
    const Point chord = segment.p3() - segment.p0();
    const double length = std::sqrt(chord.dot(chord));
    std::vector<Point> corners { segment.p0() };
    for (const double at : { std::min(from, to), std::max(from, to) }) {
        if (at > tolerance && at < length - tolerance) {
            corners.push_back(segment.p0() + chord * (at / length));
        }
    }
    if (corners.size() == 1) {
        return std::nullopt;
    }
    corners.push_back(segment.p3());
    SegmentList parts;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        parts.push_back(Segment::makeLine(corners[i], corners[i + 1]));
    }
    return parts;
}

// Where two straight segments run back along each other over only part of either, both cut at the ends of the
// stretch they share, so that its copies are whole segments that run back along each other; nothing otherwise.
std::optional<std::pair<SegmentList, SegmentList>> cutAtSharedStretch(
    const std::shared_ptr<Segment>& out, const std::shared_ptr<Segment>& back, double tolerance)
{
    // Most pairs lie apart; the loops of a drawn shape have many segments.
    const auto apart = [tolerance](double a0, double a3, double b0, double b3) {
        return std::max(a0, a3) < std::min(b0, b3) - tolerance || std::max(b0, b3) < std::min(a0, a3) - tolerance;
    };
    if (apart(out->x0, out->x3, back->x0, back->x3) || apart(out->y0, out->y3, back->y0, back->y3)) {
        return std::nullopt;
    }
    const Point direction = out->p3() - out->p0();
    const double length = std::sqrt(direction.dot(direction));
    if (!(length > tolerance) || Line::distance(back->p0(), out->p0(), direction) > tolerance
        || Line::distance(back->p3(), out->p0(), direction) > tolerance) {
        return std::nullopt;
    }
    // Where the ends of `back` lie along `out`; running back, it starts the farther along.
    const double backStart = (back->p0() - out->p0()).dot(direction) / length;
    const double backEnd = (back->p3() - out->p0()).dot(direction) / length;
    const double sharedFrom = std::max(0.0, backEnd);
    const double sharedTo = std::min(length, backStart);
    if (!(backStart - backEnd > tolerance) || !(sharedTo - sharedFrom > tolerance) || !tracesChord(*out, tolerance)
        || !tracesChord(*back, tolerance)) {
        return std::nullopt;
    }
    auto outParts = cutAt(*out, sharedFrom, sharedTo, tolerance);
    auto backParts = cutAt(*back, backStart - sharedTo, backStart - sharedFrom, tolerance);
    if (!outParts && !backParts) {
        return std::nullopt;
    }
    return std::pair { outParts.value_or(SegmentList { out }), backParts.value_or(SegmentList { back }) };
}

void replace(SegmentList& loop, std::size_t index, const SegmentList& parts)
{
    loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(index));
    loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(index), parts.begin(), parts.end());
}

// Whether the straight segment `back` turns straight back from the end of the straight segment `out` (a spike of
// the loop), whether or not it ends where `out` starts.
bool foldsBack(const Segment& out, const Segment& back, double tolerance)
{
    const Point direction = out.p3() - out.p0();
    if (!out.p3().isClose(back.p0(), tolerance) || out.p0().isClose(out.p3(), tolerance)
        || back.p0().isClose(back.p3(), tolerance) || direction.dot(back.p3() - back.p0()) >= 0.0
        || Line::distance(back.p3(), out.p0(), direction) > tolerance) {
        return false;
    }
    return tracesChord(out, tolerance) && tracesChord(back, tolerance);
}

// Joins the first two loops where one runs back along a segment of the other, or, where one runs back along
// only part of a straight segment of the other, cuts both there for the join that follows; false when there are
// none.
bool joinFirstPair(std::vector<SegmentList>& loops, double tolerance)
{
    for (std::size_t i = 0; i < loops.size(); ++i) {
        for (std::size_t j = i + 1; j < loops.size(); ++j) {
            SegmentList& first = loops[i];
            SegmentList& second = loops[j];
            for (std::size_t a = 0; a < first.size(); ++a) {
                for (std::size_t b = 0; b < second.size(); ++b) {
                    if (!runsBackAlong(*first[a], *second[b], tolerance)) {
                        if (const auto parts = cutAtSharedStretch(first[a], second[b], tolerance)) {
                            replace(first, a, parts->first);
                            replace(second, b, parts->second);
                            return true;
                        }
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
        std::shared_ptr<Segment> incoming = segment;
        while (incoming) {
            const auto last = lastStretch();
            if (last && runsBackAlong(*kept[*last], *incoming, tolerance)) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
                incoming = nullptr;
            } else if (last && foldsBack(*kept[*last], *incoming, tolerance)) {
                // Only part of the way back: what is left of the two is one straight segment.
                incoming = Segment::makeLine(kept[*last]->p0(), incoming->p3());
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
            } else {
                kept.push_back(std::move(incoming));
                incoming = nullptr;
            }
        }
    }
    // The loop is closed: a spike may straddle its start.
    for (;;) {
        const auto last = lastStretch();
        std::size_t first = 0;
        while (first < kept.size() && isSpot(*kept[first], tolerance)) {
            ++first;
        }
        if (!last || first >= *last) {
            break;
        }
        if (foldsBack(*kept[*last], *kept[first], tolerance) && !runsBackAlong(*kept[*last], *kept[first], tolerance)) {
            const auto folded = Segment::makeLine(kept[*last]->p0(), kept[first]->p3());
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*last), kept.end());
            kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first) + 1);
            kept.push_back(folded);
            continue;
        }
        if (!runsBackAlong(*kept[*last], *kept[first], tolerance)) {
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
