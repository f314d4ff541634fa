#include "ChainSplitting.hpp"
#include "Intersection.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

namespace graphics {
namespace {

std::shared_ptr<Segment> line(Point from, Point to)
{
    return Segment::make(from, from + (to - from) / 3.0, from + 2.0 * (to - from) / 3.0, to);
}

std::vector<std::shared_ptr<Intersection>> markers(const Chain& chain)
{
    std::vector<std::shared_ptr<Intersection>> found;
    for (const auto& member : chain.elements()) {
        if (auto marker = std::dynamic_pointer_cast<Intersection>(member)) {
            found.push_back(marker);
        }
    }
    return found;
}

// Every member's neighbours point back at it.
void expectConsistentLinks(const Chain& chain)
{
    for (const auto& member : chain.elements()) {
        if (const auto next = member->next()) {
            EXPECT_EQ(next->prev(), member);
        }
        if (const auto prev = member->prev()) {
            EXPECT_EQ(prev->next(), member);
        }
        EXPECT_EQ(member->chain().get(), &chain);
    }
}

TEST(ChainSplitting, TwoHitsOnOneSegmentMoveTheSecondOntoThePartAfterTheFirst)
{
    const auto horizontal = line({ 0, 0 }, { 100, 0 });
    const auto first = Chain::make({ horizontal }, false);
    const auto left = line({ 25, -10 }, { 25, 10 });
    const auto right = line({ 75, -10 }, { 75, 10 });
    const auto second = Chain::make({ left, line({ 25, 10 }, { 75, 10 }), right }, false);
    LocationList hits = horizontal->intersections(left);
    const LocationList more = horizontal->intersections(right);
    hits.insert(hits.end(), more.begin(), more.end());
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_NEAR(hits[1]->t, 0.75, 1e-12);
    splitChains(hits);

    const auto members = first->elements();
    ASSERT_EQ(members.size(), 5u);
    const auto middle = std::dynamic_pointer_cast<Segment>(members[2]);
    ASSERT_TRUE(middle);
    // The second split ran at 2/3 of the part [0.25, 1], that is at the original 0.75.
    EXPECT_NEAR(middle->p0().x, 25, 1e-9);
    EXPECT_NEAR(middle->p3().x, 75, 1e-9);
    EXPECT_EQ(first->head(), members[0]);
    EXPECT_FALSE(horizontal->chain());
    EXPECT_FALSE(horizontal->next());
    expectConsistentLinks(*first);
    expectConsistentLinks(*second);
    const auto these = markers(*first);
    const auto those = markers(*second);
    ASSERT_EQ(these.size(), 2u);
    ASSERT_EQ(those.size(), 2u);
    EXPECT_EQ(these[0]->that(), those[0]);
    EXPECT_EQ(those[0]->that(), these[0]);
    EXPECT_EQ(these[0]->side(), IntersectionSide::thisSide);
    EXPECT_EQ(those[1]->side(), IntersectionSide::thatSide);
    EXPECT_NEAR(these[1]->point().x, 75, 1e-9);
    EXPECT_EQ(hits[1]->t, 0.0);
}

TEST(ChainSplitting, ClosedSingleSegmentBecomesALoopOfTwoPartsAndANode)
{
    const auto drop = Segment::make(0, 0, 100, 100, -100, 100, 0, 0);
    const auto ring = Chain::make({ drop }, true);
    const auto cut = line({ -50, 40 }, { 50, 40 });
    const auto other = Chain::make({ cut }, false);
    LocationList hits = drop->intersections(cut);
    ASSERT_EQ(hits.size(), 2u);
    hits.resize(1);
    splitChains(hits);
    const auto members = ring->elements();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Segment>(members[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Intersection>(members[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<Segment>(members[2]));
    EXPECT_EQ(members[2]->next(), members[0]);
    EXPECT_EQ(members[0]->prev(), members[2]);
    EXPECT_EQ(ring->head(), members[0]);
    expectConsistentLinks(*ring);
    expectConsistentLinks(*other);
}

TEST(ChainSplitting, SelfIntersectionSplitsOneSegmentTwice)
{
    const auto loop = Segment::make(0, 0, 300, 300, -100, 300, 200, 0);
    const auto chain = Chain::make({ loop }, false);
    const LocationList hits = loop->selfIntersections();
    ASSERT_EQ(hits.size(), 1u);
    const double t1 = std::min(hits[0]->t, hits[0]->intersection()->t);
    const double t2 = std::max(hits[0]->t, hits[0]->intersection()->t);
    splitChains(hits);
    const auto members = chain->elements();
    ASSERT_EQ(members.size(), 5u);
    const auto nodes = markers(*chain);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->that(), nodes[1]);
    EXPECT_NEAR(Point::distance(nodes[0]->point(), nodes[1]->point()), 0, 1e-6);
    // The middle part runs between the two parameters of the crossing.
    const auto middle = std::static_pointer_cast<Segment>(members[2]);
    EXPECT_NEAR(Point::distance(middle->p0(), *loop->point(t1)), 0, 1e-9);
    EXPECT_NEAR(Point::distance(middle->p3(), *loop->point(t2)), 0, 1e-6);
    expectConsistentLinks(*chain);
}

TEST(ChainSplitting, HitsAtSegmentEndsInsertNodesWithoutSplitting)
{
    const auto before = line({ 0, 0 }, { 10, 0 });
    const auto after = line({ 10, 0 }, { 20, 0 });
    const auto chain = Chain::make({ before, after }, false);
    const auto crossing = line({ 10, -5 }, { 10, 5 });
    const auto other = Chain::make({ crossing }, false);
    // A hit at the joint is recorded on the second segment at t = 0.
    LocationList hits = after->intersections(crossing, IntersectionSettings {});
    ASSERT_FALSE(hits.empty());
    hits.resize(1);
    ASSERT_EQ(hits[0]->segment, after);
    ASSERT_EQ(hits[0]->t, 0.0);
    splitChains(hits);
    auto members = chain->elements();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], before);
    EXPECT_TRUE(std::dynamic_pointer_cast<Intersection>(members[1]));
    EXPECT_EQ(members[2], after);
    expectConsistentLinks(*chain);

    // The same hit again: its neighbour on that side is now a node, so it is no crossing.
    splitChains(hits);
    EXPECT_EQ(chain->elements().size(), 3u);
}

TEST(ChainSplitting, HitAtParameterOneGoesAfterTheSegment)
{
    const auto before = line({ 0, 0 }, { 10, 0 });
    const auto after = line({ 10, 0 }, { 20, 0 });
    const auto chain = Chain::make({ before, after }, false);
    const auto crossing = line({ 10, -5 }, { 10, 5 });
    const auto other = Chain::make({ crossing }, false);
    const auto here = SegmentLocation::make(before, 0.5, std::nullopt, false);
    here->t = 1.0;
    here->point = before->p3();
    const auto there = SegmentLocation::make(crossing, 0.5, std::nullopt, false);
    SegmentLocation::pair(here, there);
    splitChains({ here });
    const auto members = chain->elements();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], before);
    EXPECT_EQ(std::static_pointer_cast<Intersection>(members[1])->point(), (Point { 10, 0 }));
    EXPECT_EQ(members[2], after);
    EXPECT_EQ(markers(*other).size(), 1u);
}

TEST(ChainSplitting, TouchingCurvesAndOpenEndsGetNoNodes)
{
    const auto arch = Segment::make(0, 0, 0, 10, 10, 10, 10, 0);
    const auto archChain = Chain::make({ arch }, false);
    const auto tangent = line({ 0, 7.5 }, { 10, 7.5 });
    const auto tangentChain = Chain::make({ tangent }, false);
    const auto hits = arch->intersections(tangent);
    ASSERT_FALSE(hits.empty());
    for (const auto& hit : hits) {
        EXPECT_TRUE(hit->isTangent());
        EXPECT_FALSE(hit->isCrossing());
    }
    splitChains(hits);
    EXPECT_EQ(archChain->elements().size(), 1u);

    // A hit at the open start of a chain has no segment before it.
    const auto start = line({ 0, 0 }, { 10, 0 });
    const auto startChain = Chain::make({ start }, false);
    const auto through = line({ 0, -5 }, { 0, 5 });
    const auto throughChain = Chain::make({ through }, false);
    const auto atEnd = start->intersections(through);
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_FALSE(atEnd[0]->isCrossing());
    splitChains(atEnd);
    EXPECT_EQ(startChain->elements().size(), 1u);
}

TEST(ChainSplitting, LocationsWithoutPartnerOrChainAreRejected)
{
    const auto a = line({ 0, 0 }, { 10, 10 });
    const auto b = line({ 0, 10 }, { 10, 0 });
    const auto unpaired = SegmentLocation::make(a, 0.5, std::nullopt, false);
    try {
        splitChains({ unpaired });
        FAIL();
    } catch (const IntersectionException& error) {
        EXPECT_EQ(error.code(), IntersectionError::unexpectedCondition);
    }
    const auto hits = a->intersections(b);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_THROW(splitChains(hits), IntersectionException);
}

// Splitting passes over a hit where a pair of markers already stands on one side. That is right for a crossing
// found twice, and leaves a crossing without markers when a third outline passes through the same point.
TEST(ChainSplitting, CrossingsLeftWithoutMarkersAreThoseOfAnotherPassThroughTheSamePoint)
{
    struct Case {
        const char* name;
        bool thirdOutline;
        std::size_t withoutMarkers;
    };
    const Case cases[] = {
        { "one crossing found twice", false, 0 },
        { "a second outline through the crossing", true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto horizontal = line({ -10, 0 }, { 10, 0 });
        const auto vertical = line({ 0, -10 }, { 0, 10 });
        const auto diagonal = line({ -5, -5 }, { 5, 5 });
        const auto first = Chain::make({ horizontal }, false);
        const auto second = Chain::make({ vertical }, false);
        const auto third = Chain::make({ diagonal }, false);
        LocationList hits = horizontal->intersections(vertical);
        const LocationList more = horizontal->intersections(c.thirdOutline ? diagonal : vertical);
        hits.insert(hits.end(), more.begin(), more.end());
        ASSERT_EQ(hits.size(), 2u);
        splitChains(hits);

        EXPECT_EQ(markers(*first).size(), 1u);
        EXPECT_EQ(markers(*second).size(), 1u);
        EXPECT_TRUE(markers(*third).empty());
        const LocationList left = crossingsWithoutMarkers(hits);
        ASSERT_EQ(left.size(), c.withoutMarkers);
        if (!left.empty()) {
            EXPECT_EQ(left.front(), hits[1]);
        }
    }
}

} // namespace
} // namespace graphics
