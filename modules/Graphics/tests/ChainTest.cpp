#include "Intersection.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/Segment.hpp>

#include <gtest/gtest.h>

namespace graphics {
namespace {

using Members = std::vector<std::shared_ptr<Linkable>>;

Members lines(const std::vector<Point>& corners, bool closed)
{
    Members members;
    const std::size_t count = closed ? corners.size() : corners.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        members.push_back(Segment::makeLine(corners[i], corners[(i + 1) % corners.size()]));
    }
    return members;
}

// The unit square run so that its signed area is positive.
std::shared_ptr<Chain> positiveSquare(double size = 1, Point origin = { 0, 0 })
{
    const std::vector<Point> corners { origin, origin + Point { size, 0 }, origin + Point { size, size },
        origin + Point { 0, size } };
    auto chain = Chain::make(lines(corners, true), true);
    if (chain->signedArea() < 0) {
        chain = Chain::make(lines({ corners[0], corners[3], corners[2], corners[1] }, true), true);
    }
    return chain;
}

std::shared_ptr<Chain> reversed(const std::shared_ptr<Chain>& chain)
{
    std::vector<Point> corners;
    for (const auto& member : chain->elements()) {
        corners.insert(corners.begin(), std::static_pointer_cast<Segment>(member)->p0());
    }
    return Chain::make(lines(corners, true), true);
}

TEST(Chain, BuildingAndWalking)
{
    EXPECT_FALSE(Chain::make({}, true));
    const auto single = Segment::makeLine({ 0, 0 }, { 1, 0 });
    const auto ring = Chain::make({ single }, true);
    EXPECT_EQ(single->prev(), single);
    EXPECT_EQ(single->next(), single);
    EXPECT_EQ(single->chain(), ring);
    EXPECT_EQ(ring->elements().size(), 1u);

    const Members members = lines({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, false);
    const auto open = Chain::make(members, false);
    EXPECT_EQ(open->elements(), members);
    EXPECT_FALSE(members.front()->prev());
    EXPECT_FALSE(members.back()->next());
    EXPECT_EQ(*open->index(*members[2]), 2);
    EXPECT_FALSE(open->index(*single));
    EXPECT_EQ(open->map<Point>([](const auto& m) { return std::static_pointer_cast<Segment>(m)->p3(); }).back(),
        (Point { 0, 1 }));
    EXPECT_EQ(open->reduce<int>(0, [](int n, const auto&) { return n + 1; }), 3);
    EXPECT_EQ(open->filter([&](const auto& m) { return m != members[1]; }).size(), 2u);
    EXPECT_EQ(open->first([&](const auto& m) { return m == members[0]; }, members[1]), nullptr);

    const auto closed = Chain::make(lines({ { 0, 0 }, { 1, 0 }, { 1, 1 } }, true), true);
    EXPECT_EQ(closed->elements().size(), 3u);
    const auto head = closed->head();
    EXPECT_EQ(closed->first([&](const auto& m) { return m == head; }, head->next()), head);
}

TEST(Chain, ForEachStopsAtTheFirstFailure)
{
    const auto chain = Chain::make(lines({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, true), true);
    int visited = 0;
    EXPECT_THROW(chain->forEach([&](const auto&) {
        if (++visited == 2) {
            throw std::runtime_error("stop");
        }
    }),
        std::runtime_error);
    EXPECT_EQ(visited, 2);
}

TEST(Chain, MembersBetweenAndOrder)
{
    const Members members = lines({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, true);
    const auto chain = Chain::make(members, true);
    EXPECT_EQ(chain->elements(members[0], members[0], false), (Members { members[1], members[2], members[3] }));
    EXPECT_EQ(chain->elements(members[1], members[3], true), (Members { members[1], members[2], members[3] }));
    EXPECT_FALSE(Chain::isOrderedBefore(members[1], members[1]));
    EXPECT_TRUE(Chain::isOrderedBefore(members[1], members[2]));
    EXPECT_FALSE(Chain::isOrderedBefore(members[3], members[2]));

    const auto stranger = Segment::makeLine({ 5, 5 }, { 6, 6 });
    Chain::make({ stranger }, false);
    try {
        Chain::isOrderedBefore(members[0], stranger);
        FAIL();
    } catch (const ChainException& error) {
        EXPECT_EQ(error.code(), ChainError::isOrderedBeforeBadParams);
    }
    try {
        chain->elements(stranger, members[1], false);
        FAIL();
    } catch (const ChainException& error) {
        EXPECT_EQ(error.code(), ChainError::elementsBadFromChain);
    }
    try {
        chain->elements(members[1], stranger, false);
        FAIL();
    } catch (const ChainException& error) {
        EXPECT_EQ(error.code(), ChainError::elementsBadToChain);
    }
}

TEST(Chain, MembersStayAliveWhileTheChainIsHeld)
{
    std::weak_ptr<Linkable> watched;
    std::shared_ptr<Chain> chain;
    {
        const Members members = lines({ { 0, 0 }, { 1, 0 }, { 1, 1 } }, true);
        watched = members[1];
        chain = Chain::make(members, true);
    }
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(chain->elements().size(), 3u);
    chain.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(Chain, ReleasingAVeryLongChainDoesNotRecurse)
{
    Members members;
    for (int i = 0; i < 200000; ++i) {
        members.push_back(Segment::makeLine({ double(i), 0 }, { double(i + 1), 0 }));
    }
    auto chain = Chain::make(members, true);
    members.clear();
    chain.reset();
    SUCCEED();
}

TEST(Chain, ContainmentOfASquare)
{
    const auto square = positiveSquare();
    ASSERT_GT(square->signedArea(), 0);
    EXPECT_NEAR(square->signedArea(), 1.0, 1e-12);
    EXPECT_TRUE(square->contains(Point { 0.5, 0.5 }, true, false));
    EXPECT_FALSE(square->contains(Point { 0.5, 0.5 }, false, false));
    EXPECT_FALSE(square->contains(Point { 1.5, 0.5 }, true, false));
    EXPECT_TRUE(square->contains(Point { 0.25, 1.0 - 1e-9 }, true, false));
    EXPECT_TRUE(square->encloses({ 0.5, 0.5 }));
    EXPECT_FALSE(reversed(square)->encloses({ 0.5, 0.5 }));
    EXPECT_TRUE(square->contains({ 0.5, 0.5 }, square->signedArea()));
}

TEST(Chain, ContainmentLevelWithCornersFallsBackToTheVerticalRay)
{
    // The horizontal ray through the centre of a diamond meets it only at segment ends.
    auto diamond = Chain::make(lines({ { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } }, true), true);
    if (diamond->signedArea() < 0) {
        diamond = reversed(diamond);
    }
    EXPECT_TRUE(diamond->contains(Point { 0, 0 }, true, false));
    EXPECT_TRUE(diamond->contains(Point { 0.5, 0 }, true, false));
    EXPECT_FALSE(diamond->contains(Point { 2, 0 }, true, false));
}

TEST(Chain, ContainmentAmongNestedChains)
{
    const auto outer = positiveSquare(10);
    const auto hole = reversed(positiveSquare(4, { 3, 3 }));
    ASSERT_LT(hole->signedArea(), 0);
    const std::vector<std::shared_ptr<Chain>> chains { outer, hole };
    EXPECT_FALSE(Chain::contains(Point { 5, 5 }, chains));
    EXPECT_TRUE(Chain::contains(Point { 1, 1 }, chains));
    EXPECT_FALSE(Chain::contains(Point { 11, 1 }, chains));
}

TEST(SegmentLocation, CreationNearTheEndMovesToTheNextSegment)
{
    const Members members = lines({ { 0, 0 }, { 1, 0 }, { 1, 1 } }, false);
    const auto chain = Chain::make(members, false);
    const auto first = std::static_pointer_cast<Segment>(members[0]);
    const auto last = std::static_pointer_cast<Segment>(members[1]);
    const auto moved = SegmentLocation::make(first, 0.9999999, std::nullopt, false);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->segment, last);
    EXPECT_EQ(moved->t, 0.0);
    const auto kept = SegmentLocation::make(last, 0.9999999, std::nullopt, false);
    EXPECT_EQ(kept->segment, last);
    EXPECT_EQ(kept->t, 0.9999999);
    EXPECT_FALSE(SegmentLocation::make(first, 1.5, std::nullopt, false));
    EXPECT_EQ(*moved, *SegmentLocation::make(last, 0.0, Point { 9, 9 }, true));
    EXPECT_EQ(moved->description(), "INDEX: 1, T: 0.000000, POINT: [1.00, 0.00], OVERLAP: NO");
}

TEST(SegmentLocation, PairsReferToEachOtherAndThePairIsOwnedByTheRepresentative)
{
    const auto a = Segment::makeLine({ 0, 0 }, { 2, 2 });
    const auto b = Segment::makeLine({ 0, 2 }, { 2, 0 });
    auto representative = SegmentLocation::make(a, 0.5, std::nullopt, false);
    std::weak_ptr<SegmentLocation> watched;
    {
        const auto partner = SegmentLocation::make(b, 0.5, std::nullopt, false);
        watched = partner;
        SegmentLocation::pair(representative, partner);
    }
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(watched.lock()->intersection(), representative);
    EXPECT_EQ(representative->partnerDistance(), 0.0);
    representative.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(SegmentLocation::make(a, 0.5, std::nullopt, false)->partnerDistance(), INFINITY);
}

TEST(Intersection, DescriptionAndTwins)
{
    const auto mine = Intersection::make(IntersectionSide::thisSide, { 1.234, 5 }, false);
    const auto theirs = Intersection::make(IntersectionSide::thatSide, { 1.234, 5 }, true);
    Intersection::pairTwins(mine, theirs);
    EXPECT_EQ(mine->that(), theirs);
    EXPECT_EQ(theirs->that(), mine);
    EXPECT_EQ(mine->description(), "INTERSECTION AT POINT: [1.23, 5.00], OVERLAP: NO, WINDINGS: ? -> ?");
    theirs->prevWinding = -1;
    theirs->nextWinding = 2;
    EXPECT_EQ(theirs->description(), "INTERSECTION AT POINT: [1.23, 5.00], OVERLAP: YES, WINDINGS: -1 -> 2");
    EXPECT_EQ(intersectionSideFromRawValue(1), IntersectionSide::thatSide);
    EXPECT_FALSE(intersectionSideFromRawValue(2));
}

} // namespace
} // namespace graphics
