#include "ImplicitIntersection.hpp"
#include "IntersectionSteps.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace graphics {
namespace {

std::shared_ptr<Segment> line(Point from, Point to)
{
    // Handles at the thirds: the parameter runs at constant speed.
    return Segment::make(from, from + (to - from) / 3.0, from + 2.0 * (to - from) / 3.0, to);
}

struct CountCase {
    const char* name;
    std::shared_ptr<Segment> first;
    std::shared_ptr<Segment> second;
    IntersectOptions options;
    std::size_t hits;
    bool overlap;
};

TEST(SegmentIntersection, HitCounts)
{
    const auto sCurveA = Segment::make(0, -5, 40, 60, 60, -60, 100, 5);
    const auto sCurveB = Segment::make(0, 5, 40, -60, 60, 60, 100, -5);
    const auto arch = Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
    const std::vector<CountCase> cases {
        { "crossing lines", line({ 0, 0 }, { 2, 2 }), line({ 0, 2 }, { 2, 0 }), {}, 1, false },
        { "parallel lines", line({ 0, 0 }, { 2, 0 }), line({ 0, 1 }, { 2, 1 }), {}, 0, false },
        { "boxes 5e-8 apart still meet", line({ 0, 0 }, { 1, 0 }), line({ 1 + 5e-8, 0 }, { 2, 0 }), {}, 1, false },
        { "boxes 2e-7 apart are rejected", line({ 0, 0 }, { 1, 0 }), line({ 1 + 2e-7, 0 }, { 2, 0 }), {}, 0, false },
        { "identical lines overlap", line({ 0, 0 }, { 4, 4 }), line({ 0, 0 }, { 4, 4 }), {}, 2, true },
        { "line lying inside a longer one", line({ 1, 1 }, { 2, 2 }), line({ 0, 0 }, { 4, 4 }), {}, 2, true },
        { "collinear lines sharing an end", line({ 0, 0 }, { 1, 0 }), line({ 1, 0 }, { 3, 0 }), {}, 1, false },
        { "shared end excluded", line({ 0, 0 }, { 1, 0 }), line({ 1, 0 }, { 3, 0 }), IntersectOptions::excludeEndJoint,
            0, false },
        { "curves meeting at a shared end, excluded", Segment::make(0, 0, 0, 10, 10, 10, 10, 0),
            Segment::make(10, 0, 10, -10, 20, -10, 20, 0), IntersectOptions::excludeEndJoint, 0, false },
        { "line crossing an arch twice", line({ -1, 5 }, { 11, 5 }), arch, {}, 2, false },
        { "first hit only", line({ -1, 5 }, { 11, 5 }), arch, IntersectOptions::firstOnly, 1, false },
        { "curve against a line", arch, line({ -1, 5 }, { 11, 5 }), {}, 2, false },
        { "S curves cross three times", sCurveA, sCurveB, {}, 3, false },
        { "overlapping boxes, no meeting", arch, Segment::make(4, 2, 4, 5, 6, 5, 6, 2), {}, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hits = c.first->intersections(c.second, IntersectionSettings { c.options, {}, {} });
        ASSERT_EQ(hits.size(), c.hits);
        for (const auto& hit : hits) {
            const auto partner = hit->intersection();
            ASSERT_TRUE(partner);
            EXPECT_EQ(partner->intersection(), hit);
            EXPECT_EQ(hit->isOverlap, c.overlap);
            EXPECT_EQ(partner->isOverlap, c.overlap);
            EXPECT_LT(hit->partnerDistance(), 1e-6);
        }
    }
}

TEST(SegmentIntersection, OverlapParameters)
{
    const auto shorter = line({ 1, 1 }, { 2, 2 });
    const auto longer = line({ 0, 0 }, { 4, 4 });
    const auto hits = shorter->intersections(longer);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->t, 0.0);
    EXPECT_NEAR(hits[0]->intersection()->t, 0.25, 1e-12);
    EXPECT_EQ(hits[1]->t, 1.0);
    EXPECT_NEAR(hits[1]->intersection()->t, 0.5, 1e-12);

    const auto same = line({ 0, 0 }, { 4, 4 })->intersections(line({ 0, 0 }, { 4, 4 }));
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0]->t, 0.0);
    EXPECT_EQ(same[0]->intersection()->t, 0.0);
    EXPECT_EQ(same[1]->t, 1.0);
    EXPECT_EQ(same[1]->intersection()->t, 1.0);
}

TEST(SegmentIntersection, CurvesOverlappingAlongAStretch)
{
    const auto curve = Segment::make(0, 0, 10, 30, 40, 30, 50, 0);
    const auto piece = curve->part(0.2, 0.7);
    const auto hits = piece->intersections(curve);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_TRUE(hits[0]->isOverlap);
    EXPECT_NEAR(hits[0]->intersection()->t, 0.2, 1e-7);
    EXPECT_NEAR(hits[1]->intersection()->t, 0.7, 1e-7);
}

TEST(SegmentIntersection, SharedEndOfTwoCurvesIsRecordedUnlessExcluded)
{
    const auto first = Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
    const auto second = Segment::make(10, 0, 10, -10, 20, -10, 20, 0);
    const auto hits = first->intersections(second);
    ASSERT_FALSE(hits.empty());
    const bool endHit = std::any_of(hits.begin(), hits.end(),
        [](const auto& hit) { return hit->t == 1.0 && hit->intersection()->t == 0.0 && !hit->isOverlap; });
    EXPECT_TRUE(endHit);
}

TEST(SegmentIntersection, LineEndingOnACurve)
{
    const auto arch = Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
    const Point top = *arch->point(0.5);
    const auto hits = line({ 5, 20 }, top)->intersections(arch);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0]->t, 1.0, 1e-9);
    EXPECT_NEAR(hits[0]->intersection()->t, 0.5, 1e-7);
}

TEST(SegmentIntersection, FilterAndTransformHooks)
{
    const auto a = line({ 0, 0 }, { 2, 2 });
    const auto b = line({ 0, 2 }, { 2, 0 });
    const auto none = a->intersections(b, IntersectionSettings { {}, [](const auto&) { return false; }, {} });
    EXPECT_TRUE(none.empty());
    const auto mapped = a->intersections(
        b, IntersectionSettings { {}, {}, [](double t1, double t2) { return std::make_pair(t1 / 2, t2); } });
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_NEAR(mapped[0]->t, 0.25, 1e-12);
}

TEST(SegmentIntersection, LoopOfASingleSegment)
{
    const auto loop = Segment::make(0, 0, 300, 300, -100, 300, 200, 0);
    const auto hits = loop->selfIntersections();
    ASSERT_EQ(hits.size(), 1u);
    const auto partner = hits[0]->intersection();
    EXPECT_EQ(hits[0]->segment, loop);
    EXPECT_EQ(partner->segment, loop);
    EXPECT_GT(std::abs(hits[0]->t - partner->t), 0.1);
    EXPECT_NEAR(Point::distance(*loop->point(hits[0]->t), *loop->point(partner->t)), 0.0, 1e-6);

    // Handles on the same side of the chord without folding back: no loop.
    EXPECT_TRUE(Segment::make(0, 0, 30, 50, 70, 50, 100, 0)->selfIntersections().empty());
    EXPECT_TRUE(Segment::make(0, 0, 10, 10, 20, -10, 30, 0)->selfIntersections().empty());
}

TEST(SegmentIntersection, HitsInOneChainAreRepresentedByTheSegmentMetFirst)
{
    const auto first = line({ 0, 0 }, { 4, 4 });
    const auto middle = line({ 4, 4 }, { 4, 0 });
    const auto last = line({ 4, 0 }, { 0, 4 });
    const auto chain = Chain::make({ first, middle, last }, false);
    const auto hits = last->intersections(first,
        IntersectionSettings { { IntersectOptions::excludeStartJoint, IntersectOptions::excludeEndJoint }, {}, {} });
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->segment, first);
    EXPECT_EQ(hits[0]->intersection()->segment, last);
}

TEST(SegmentIntersection, HitAtTheVeryEndMovesToTheNextSegment)
{
    const auto first = line({ -1, 0 }, { 0, 0 });
    const auto next = line({ 0, 0 }, { 1, 0 });
    const auto chain = Chain::make({ first, next }, false);
    const auto hits = first->intersections(line({ -1e-8, -1 }, { -1e-8, 1 }));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->segment, next);
    EXPECT_EQ(hits[0]->t, 0.0);
}

TEST(ChainIntersections, CollectsHitsOfEverySegmentMember)
{
    const auto square = Chain::make(
        { line({ 0, 0 }, { 4, 0 }), line({ 4, 0 }, { 4, 4 }), line({ 4, 4 }, { 0, 4 }), line({ 0, 4 }, { 0, 0 }) },
        true);
    LocationList hits;
    square->intersections(line({ -1, 2 }, { 5, 2 }), hits);
    EXPECT_EQ(hits.size(), 2u);
}

// The Sylvester determinant of the two cubics in t at one s, by Gaussian elimination.
double sylvesterDeterminant(const Segment& implicit, const Segment& parametric, double s)
{
    const auto coefficients = implicit.coefficients();
    const Point onParametric = *parametric.point(s);
    const std::array<double, 4> px { coefficients[0], coefficients[2], coefficients[4],
        coefficients[6] - onParametric.x };
    const std::array<double, 4> py { coefficients[1], coefficients[3], coefficients[5],
        coefficients[7] - onParametric.y };
    double m[6][6] = {};
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 4; ++k) {
            m[row][row + k] = px[k];
            m[row + 3][row + k] = py[k];
        }
    }
    double determinant = 1;
    for (int column = 0; column < 6; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 6; ++row) {
            if (std::abs(m[row][column]) > std::abs(m[pivot][column])) {
                pivot = row;
            }
        }
        if (pivot != column) {
            std::swap(m[pivot], m[column]);
            determinant = -determinant;
        }
        determinant *= m[column][column];
        for (int row = column + 1; row < 6; ++row) {
            const double factor = m[row][column] / m[column][column];
            for (int k = column; k < 6; ++k) {
                m[row][k] -= factor * m[column][k];
            }
        }
    }
    return determinant;
}

TEST(ImplicitIntersection, ResultantIsTheSylvesterDeterminant)
{
    const auto implicit = Segment::make(0, -5, 40, 60, 60, -60, 100, 5);
    const auto parametric = Segment::make(0, 5, 40, -60, 60, 60, 100, -5);
    const auto coefficients = implicitResultant(*implicit, *parametric);
    ASSERT_EQ(coefficients.size(), 10u);
    const auto f = implicit->coefficients();
    const auto g = parametric->coefficients();
    EXPECT_NEAR(coefficients[0], std::pow(f[1] * g[0] - f[0] * g[1], 3), 1e-6 * std::abs(coefficients[0]));
    for (const double s : { 0.0, 0.3, 0.77, 1.0 }) {
        double value = 0;
        for (const double c : coefficients) {
            value = value * s + c;
        }
        const double expected = sylvesterDeterminant(*implicit, *parametric, s);
        EXPECT_NEAR(value, expected, 1e-9 * std::max(1.0, std::abs(expected))) << s;
    }
}

TEST(ImplicitIntersection, PassesOrientTheirCandidatesLikeTheCall)
{
    const auto a = Segment::make(0, -5, 40, 60, 60, -60, 100, 5);
    const auto b = Segment::make(0, 5, 40, -60, 60, 60, 100, -5);
    const auto straight = implicitIntersections(a, b, false);
    const auto swapped = implicitIntersections(b, a, true);
    ASSERT_TRUE(straight.sects && swapped.sects);
    EXPECT_TRUE(straight.allMatched);
    EXPECT_EQ(straight.sects->size(), 3u);
    for (const auto& sect : *swapped.sects) {
        EXPECT_EQ(sect.thisSegment, a);
        EXPECT_EQ(sect.thatSegment, b);
        EXPECT_LT(sect.separation(), 1e-6);
    }
    const auto apart = implicitIntersections(a, Segment::make(0, 500, 40, 560, 60, 440, 100, 505), false);
    EXPECT_FALSE(apart.sects);
    EXPECT_TRUE(apart.allMatched);
}

TEST(ImplicitIntersection, MergeKeepsTheCloserOfTwoEntriesForOneCrossing)
{
    const auto a = Segment::make(0, -5, 40, 60, 60, -60, 100, 5);
    const auto b = Segment::make(0, 5, 40, -60, 60, 60, 100, -5);
    const auto exact = implicitIntersections(a, b, false).sects->front();
    Sect rough = exact;
    rough.thisT = *exact.thisT + 1e-9;
    std::optional<std::vector<Sect>> merged;
    mergeSect(rough, merged);
    mergeSect(exact, merged);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->size(), 1u);
    EXPECT_EQ(merged->front().thisT, exact.thisT);
    mergeSect(rough, merged);
    EXPECT_EQ(merged->front().thisT, exact.thisT);
    // A candidate whose points are far apart is ignored.
    Sect far = exact;
    far.thisT = 0.0;
    mergeSect(far, merged);
    EXPECT_EQ(merged->size(), 1u);
}

TEST(IntersectOptions, SetOperations)
{
    const IntersectOptions both { IntersectOptions::excludeStartJoint, IntersectOptions::excludeEndJoint };
    EXPECT_EQ(both.rawValue(), 3);
    EXPECT_TRUE(both.contains(IntersectOptions::excludeEndJoint));
    EXPECT_FALSE(both.contains(IntersectOptions::firstOnly));
    EXPECT_EQ(both.united(IntersectOptions::firstOnly).rawValue(), 7);
    EXPECT_EQ(both.intersected(IntersectOptions(6)).rawValue(), 2);
    EXPECT_EQ(both.symmetricDifference(IntersectOptions(6)).rawValue(), 5);
    EXPECT_EQ(both.subtracting(IntersectOptions::excludeStartJoint), IntersectOptions::excludeEndJoint);
    EXPECT_TRUE(IntersectOptions::excludeEndJoint.isSubset(both));
    EXPECT_TRUE(both.isSuperset(IntersectOptions::excludeStartJoint));
    EXPECT_TRUE(both.isDisjoint(IntersectOptions::firstOnly));
    EXPECT_TRUE(IntersectOptions().isEmpty());
    IntersectOptions options;
    options.insert(IntersectOptions::firstOnly);
    options.remove(IntersectOptions::firstOnly);
    EXPECT_TRUE(options.isEmpty());
}

TEST(ImplicitIntersection, SectListsMatchPairsEntriesByTheirMidpoints)
{
    const auto a = Segment::make(0, -5, 40, 60, 60, -60, 100, 5);
    const auto b = Segment::make(0, 5, 40, -60, 60, 60, 100, -5);
    auto first = *implicitIntersections(a, b, false).sects;
    auto second = *implicitIntersections(b, a, true).sects;
    EXPECT_TRUE(sectListsMatch(first, second));
    EXPECT_TRUE(first.empty() && second.empty());
    auto lonely = *implicitIntersections(a, b, false).sects;
    std::vector<Sect> none;
    EXPECT_FALSE(sectListsMatch(lonely, none));
    EXPECT_EQ(lonely.size(), 3u);
}

// Each excluded joint narrows this side at its own end and the other side at the opposite end: the end joint
// is this segment's end meeting the other's start, the start joint this start meeting the other's end.
TEST(Intersection, AnExcludedJointNarrowsEachSideAtItsOwnEndOnly)
{
    constexpr double nearStart = 1e-7;
    constexpr double nearEnd = 1 - 1e-7;
    const struct {
        const char* name;
        IntersectOptions options;
        double thisT;
        double thatT;
        bool overlap;
        bool recorded;
    } cases[] = {
        { "end joint: that near its start", IntersectOptions::excludeEndJoint, 0.5, nearStart, false, false },
        { "end joint: that near its end", IntersectOptions::excludeEndJoint, 0.5, nearEnd, false, true },
        { "end joint: this near its end", IntersectOptions::excludeEndJoint, nearEnd, 0.5, false, false },
        { "end joint: this near its start", IntersectOptions::excludeEndJoint, nearStart, 0.5, false, true },
        { "start joint: that near its end", IntersectOptions::excludeStartJoint, 0.5, nearEnd, false, false },
        { "start joint: that near its start", IntersectOptions::excludeStartJoint, 0.5, nearStart, false, true },
        { "start joint: this near its start", IntersectOptions::excludeStartJoint, nearStart, 0.5, false, false },
        { "start joint: this near its end", IntersectOptions::excludeStartJoint, nearEnd, 0.5, false, true },
        { "overlaps keep their ends", IntersectOptions::excludeEndJoint, nearEnd, nearStart, true, true },
        { "nothing excluded", {}, nearEnd, nearStart, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto self = line({ 0, 0 }, { 10, 10 });
        const auto other = line({ 0, 10 }, { 10, 0 });
        LocationList list;
        detail::recordIntersection(list, IntersectionSettings { c.options, {}, {} }, { self, c.thisT, std::nullopt },
            { other, c.thatT, std::nullopt }, c.overlap);
        EXPECT_EQ(list.size(), c.recorded ? 1u : 0u);
    }
}

} // namespace
} // namespace graphics
