#include "RegionAssembly.hpp"

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace graphics {
namespace {

using testing::rectangle;

std::shared_ptr<Chain> chainOf(const model::Path& path)
{
    const auto segs = segments(path);
    return Chain::make({ segs.begin(), segs.end() }, path.isClosed);
}

// A closed chain of four straight sides with crossings inserted after sides 0 and 2, at their end points.
struct CrossedChain {
    std::shared_ptr<Chain> chain;
    std::shared_ptr<Intersection> first;
    std::shared_ptr<Intersection> second;
};

CrossedChain crossedSquare(double offset = 0.0)
{
    const auto segs = segments(rectangle(0, 0, 10, 10));
    auto first = Intersection::make(IntersectionSide::thisSide, { 10 + offset, 0 }, false);
    auto second = Intersection::make(IntersectionSide::thisSide, { 0, 10 }, false);
    const auto chain = Chain::make({ segs[0], first, segs[1], segs[2], second, segs[3] }, true);
    return { chain, first, second };
}

struct ValidationCase {
    const char* name;
    double offset;
    std::optional<int> firstPrev, firstNext, secondPrev, secondNext;
    std::optional<ValidationError> error;
};

TEST(RegionAssembly, ValidationOfCrossings)
{
    const ValidationCase cases[] = {
        { "alternating", 0, 0, 1, 1, 0, std::nullopt },
        { "both runs inside", 0, 1, 1, 1, 1, ValidationError::windingsDoNotAlternate },
        { "point too far from prev", 2e-7, 0, 1, 1, 0, ValidationError::prevPointDifferent },
        { "point close enough", 5e-8, 0, 1, 1, 0, std::nullopt },
        { "negative winding", 0, -1, 1, 1, 0, ValidationError::prevWindingInvalid },
        { "missing next winding of the last", 0, 0, 1, 1, std::nullopt, ValidationError::nextWindingMissing },
        { "missing prev winding", 0, std::nullopt, 1, 1, 0, ValidationError::prevWindingMissing },
        { "runs disagree", 0, 0, 1, 0, 1, ValidationError::windingsDoNotMatch },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crossed = crossedSquare(c.offset);
        crossed.first->prevWinding = c.firstPrev;
        crossed.first->nextWinding = c.firstNext;
        crossed.second->prevWinding = c.secondPrev;
        crossed.second->nextWinding = c.secondNext;
        if (c.error) {
            try {
                validateIntersections(*crossed.chain);
                ADD_FAILURE() << "no error";
            } catch (const ValidationException& error) {
                EXPECT_EQ(error.code(), *c.error);
            }
        } else {
            EXPECT_NO_THROW(validateIntersections(*crossed.chain));
        }
    }
}

TEST(RegionAssembly, SingleCrossingAndNeighbourKinds)
{
    const auto segs = segments(rectangle(0, 0, 10, 10));
    const auto lone = Intersection::make(IntersectionSide::thisSide, { 10, 0 }, false);
    const auto chain = Chain::make({ segs[0], lone, segs[1], segs[2], segs[3] }, true);
    try {
        validateIntersections(*chain);
        ADD_FAILURE();
    } catch (const ValidationException& error) {
        EXPECT_EQ(error.code(), ValidationError::singleIntersection);
    }
    const auto a = Intersection::make(IntersectionSide::thisSide, { 10, 0 }, false);
    const auto b = Intersection::make(IntersectionSide::thisSide, { 10, 0 }, false);
    const auto adjacent = Chain::make({ segs[0], a, b, segs[1] }, true);
    int winding = 0;
    try {
        validateIntersection(*b, winding, 1e-7);
        ADD_FAILURE();
    } catch (const ValidationException& error) {
        EXPECT_EQ(error.code(), ValidationError::prevNotSegment);
    }
}

// Twin crossings on two outlines filled on the left of their walk: where one goes into the other, the other comes out
// of it. Windings that say both go in mean a lobe of one outline wound against the rest of its loop.
TEST(RegionAssembly, TwinCrossingsAreAWayInForOneOutlineAndAWayOutForTheOther)
{
    struct Case {
        const char* name;
        int prevHere, nextHere, prevThere, nextThere;
        bool consistent;
    };
    const Case cases[] = {
        { "in here, out there", 0, 1, 1, 0, true },
        { "out here, in there", 1, 0, 0, 1, true },
        { "in on both", 0, 1, 0, 1, false },
        { "out on both", 1, 0, 1, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto here = crossedSquare();
        const auto there = crossedSquare();
        Intersection::pairTwins(here.first, there.first);
        Intersection::pairTwins(here.second, there.second);
        for (const auto& [crossing, prev, next] :
            { std::tuple { here.first, c.prevHere, c.nextHere }, std::tuple { here.second, c.nextHere, c.prevHere },
                std::tuple { there.first, c.prevThere, c.nextThere },
                std::tuple { there.second, c.nextThere, c.prevThere } }) {
            crossing->prevWinding = prev;
            crossing->nextWinding = next;
        }
        if (c.consistent) {
            EXPECT_NO_THROW(validateTwinWindings({ here.chain }));
            continue;
        }
        try {
            validateTwinWindings({ here.chain });
            ADD_FAILURE() << "no error";
        } catch (const ValidationException& error) {
            EXPECT_EQ(error.code(), ValidationError::windingsDoNotMatch);
        }
    }
}

// A run between crossings (or a loop without any) whose segments lie clearly on both sides of the other outline
// passes a crossing nobody marked; segments along the other outline tell no side.
TEST(RegionAssembly, RunsOnBothSidesOfTheOtherOutlineAreRefused)
{
    struct Case {
        const char* name;
        std::shared_ptr<Chain> chain;
        model::Path other;
        bool refused;
    };
    const Case cases[] = {
        // The crossed square's runs: its right and top sides, its left and bottom sides.
        { "each run on one side", crossedSquare().chain, rectangle(4, 4, 10, 10), false },
        { "left side out, bottom side in", crossedSquare().chain, rectangle(4, -5, 20, 20), true },
        { "loop on both sides", chainOf(rectangle(0, 0, 10, 10)), rectangle(4, -5, 20, 20), true },
        { "loop inside but along three sides", chainOf(rectangle(0, 0, 10, 10)), rectangle(0, 0, 10, 20), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refused) {
            EXPECT_NO_THROW(validateRunSides({ c.chain }, { chainOf(c.other) }));
            continue;
        }
        try {
            validateRunSides({ c.chain }, { chainOf(c.other) });
            ADD_FAILURE() << "no error";
        } catch (const ValidationException& error) {
            EXPECT_EQ(error.code(), ValidationError::windingsDoNotAlternate);
        }
    }
}

// A traced loop has the kept area on its left, outlines and holes alike; one with it on its right is inside out. A
// spike has the same on both sides and passes.
TEST(RegionAssembly, TracedLoopsInsideOutAreRefused)
{
    const ChainList square { chainOf(rectangle(0, 0, 10, 10)) };
    const ChainList farAway { chainOf(rectangle(100, 100, 10, 10)) };
    const ChainList rightHalf { chainOf(rectangle(5, 0, 10, 10)) };
    struct Case {
        const char* name;
        model::Path loop;
        const ChainList& b;
        bool keepInsideB;
        bool refused;
    };
    const Case cases[] = {
        { "outline of the kept area", rectangle(0, 0, 10, 10), farAway, false, false },
        { "the same turned inside out", rectangle(0, 0, 10, 10, false), farAway, false, true },
        { "hole around the part removed", rectangle(5, 0, 5, 10, false), rightHalf, false, false },
        { "outline of the part removed", rectangle(5, 0, 5, 10), rightHalf, false, true },
        { "outline of the part kept inside b", rectangle(5, 0, 5, 10), rightHalf, true, false },
        { "spike into the kept area", testing::polygon({ { 2, 5 }, { 8, 5 } }), farAway, false, false },
        { "spike outside the kept area", testing::polygon({ { 20, 5 }, { 28, 5 } }), farAway, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refused) {
            EXPECT_NO_THROW(validateTracedLoops({ c.loop }, square, c.b, c.keepInsideB));
            continue;
        }
        try {
            validateTracedLoops({ c.loop }, square, c.b, c.keepInsideB);
            ADD_FAILURE() << "no error";
        } catch (const ValidationException& error) {
            EXPECT_EQ(error.code(), ValidationError::windingsDoNotMatch);
        }
    }
}

TEST(RegionAssembly, RunWindingsAreDecidedByTheSmallestChainAround)
{
    const auto crossed = crossedSquare();
    // The run after the first crossing (right and top sides) lies in a small hole within a large outline.
    const ChainList others { chainOf(rectangle(-100, -100, 300, 300)), chainOf(rectangle(9, 4, 2, 2, false)) };
    assignWindings(*crossed.chain, others);
    EXPECT_EQ(crossed.first->nextWinding, 1);
    EXPECT_EQ(crossed.second->prevWinding, 1);
    EXPECT_EQ(crossed.second->nextWinding, 1);
    EXPECT_EQ(crossed.first->prevWinding, 1);

    const auto inHole = crossedSquare();
    assignWindings(*inHole.chain, { chainOf(rectangle(-100, -100, 300, 300)), chainOf(rectangle(9, 9, 2, 2, false)) });
    EXPECT_EQ(inHole.first->nextWinding, 0); // the run's midpoint (10, 10) lies in the hole
    EXPECT_EQ(inHole.second->nextWinding, 1);

    const auto alone = crossedSquare();
    assignWindings(*alone.chain, {});
    EXPECT_EQ(alone.first->nextWinding, 0);
    EXPECT_EQ(alone.second->nextWinding, 0);
}

TEST(RegionAssembly, RunsWithoutLengthCannotBeWound)
{
    const auto a = Intersection::make(IntersectionSide::thisSide, { 0, 0 }, false);
    const auto b = Intersection::make(IntersectionSide::thisSide, { 0, 0 }, false);
    const auto chain
        = Chain::make({ a, Segment::makeLine({ 0, 0 }, { 0, 0 }), b, Segment::makeLine({ 0, 0 }, { 1, 0 }) }, true);
    try {
        assignWindings(*chain, {});
        ADD_FAILURE();
    } catch (const ShapeException& error) {
        EXPECT_EQ(error.code(), ShapeError::unexpectedCondition);
    }
    const auto c = Intersection::make(IntersectionSide::thisSide, { 0, 0 }, false);
    const auto d = Intersection::make(IntersectionSide::thisSide, { 0, 0 }, false);
    const auto adjacent = Chain::make({ c, d, Segment::makeLine({ 0, 0 }, { 1, 0 }) }, true);
    EXPECT_THROW(assignWindings(*adjacent, {}), ShapeException);
}

TEST(RegionAssembly, AreaOrderIsStable)
{
    const auto first = chainOf(rectangle(0, 0, 10, 10));
    const auto second = chainOf(rectangle(0, 0, 10, 10, false));
    const auto ordered = areaOrdered({ chainOf(rectangle(0, 0, 100, 100)), first, second });
    EXPECT_EQ(ordered[0].first, first);
    EXPECT_EQ(ordered[1].first, second);
    const auto deciding = enclosingChain(5, 5, ordered);
    ASSERT_TRUE(deciding);
    EXPECT_EQ(deciding->first, first);
    EXPECT_FALSE(enclosingChain(500, 5, ordered));
}

TEST(RegionAssembly, LoopPredicates)
{
    const ChainList outline { chainOf(rectangle(0, 0, 100, 100)) };
    EXPECT_TRUE(isOutlineInside(rectangle(10, 10, 5, 5), outline));
    EXPECT_FALSE(isOutlineOutside(rectangle(10, 10, 5, 5), outline));
    EXPECT_TRUE(isOutlineOutside(rectangle(200, 10, 5, 5), outline));
    EXPECT_FALSE(isOutlineInside(rectangle(10, 10, 5, 5, false), outline));
    EXPECT_FALSE(isHoleOutside(rectangle(200, 10, 5, 5), outline)); // an outline is no hole
    EXPECT_TRUE(isHoleInside(rectangle(10, 10, 5, 5, false), outline));
    EXPECT_TRUE(isHoleOutside(rectangle(200, 10, 5, 5, false), outline));
    EXPECT_THROW(isHoleOutside(testing::polygon({ { 1, 1 } }, false), outline), ShapeException);
    EXPECT_THROW(isHoleInside(model::Path {}, outline), ShapeException);
}

// A loop that touches the other outline at its first node (where a touch was removed before the walk) is judged
// by a point away from the touch: one on the outline is inside or outside by rounding.
TEST(RegionAssembly, LoopPredicatesLookAwayFromATouchAtTheFirstNode)
{
    const ChainList outline { chainOf(rectangle(0, 0, 100, 100)) };
    struct Case {
        const char* name;
        model::Path loop;
        bool inside;
    };
    const Case cases[] = {
        { "inside from the left side", testing::polygon({ { 0, 50 }, { 20, 40 }, { 20, 60 } }), true },
        { "inside from the right side", testing::polygon({ { 100, 50 }, { 80, 60 }, { 80, 40 } }), true },
        { "inside from the bottom", testing::polygon({ { 50, 0 }, { 60, 20 }, { 40, 20 } }), true },
        { "inside from the top", testing::polygon({ { 50, 100 }, { 40, 80 }, { 60, 80 } }), true },
        { "inside from a corner", testing::polygon({ { 100, 100 }, { 80, 90 }, { 90, 80 } }), true },
        { "outside from the left side", testing::polygon({ { 0, 50 }, { -20, 60 }, { -20, 40 } }), false },
        { "outside from the right side", testing::polygon({ { 100, 50 }, { 120, 40 }, { 120, 60 } }), false },
        { "outside from the top", testing::polygon({ { 50, 100 }, { 60, 120 }, { 40, 120 } }), false },
        { "outside from a corner", testing::polygon({ { 100, 100 }, { 120, 110 }, { 110, 120 } }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(signedArea(c.loop), 0.0);
        EXPECT_EQ(isOutlineInside(c.loop, outline), c.inside);
        EXPECT_EQ(isOutlineOutside(c.loop, outline), !c.inside);
        const model::Path hole = reversed(c.loop);
        EXPECT_EQ(isHoleInside(hole, outline), c.inside);
        EXPECT_EQ(isHoleOutside(hole, outline), !c.inside);
    }
}

// A loop that runs along the other outline a hair off it (each shape rounded its own copy of the stretch) is judged
// by a point clearly off the outline: halfway along it, on the stretch, inside or outside is a matter of rounding.
TEST(RegionAssembly, LoopPredicatesLookPastAStretchAHairOffTheOutline)
{
    const ChainList outline { chainOf(rectangle(0, 0, 100, 100)) };
    constexpr double hair = 1e-5;
    struct Case {
        const char* name;
        model::Path loop;
        bool inside;
    };
    const Case cases[] = {
        { "inside, along the right side a hair outside it",
            testing::polygon({ { 80, 50 }, { 100 + hair, 20 }, { 100 + hair, 80 } }), true },
        { "outside, along the right side a hair inside it",
            testing::polygon({ { 120, 50 }, { 100 - hair, 80 }, { 100 - hair, 20 } }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(signedArea(c.loop), 0.0);
        EXPECT_EQ(isOutlineInside(c.loop, outline), c.inside);
        EXPECT_EQ(isOutlineOutside(c.loop, outline), !c.inside);
        EXPECT_FALSE(runsAlong(c.loop, outline));
    }
}

TEST(RegionAssembly, ALoopOfOneNodeHasItsClosingSegment)
{
    model::Path loop;
    loop.isClosed = true;
    loop.nodes = { makeNode({ 0, 0 }, Point { -10, 10 }, Point { 10, 10 }) };
    const auto probe = firstSegmentMidpoint(loop);
    ASSERT_TRUE(probe);
    EXPECT_NEAR(probe->y, 7.5, 1e-12);
    loop.isClosed = false;
    EXPECT_FALSE(firstSegmentMidpoint(loop));
}

TEST(RegionAssembly, HolesGoToTheInnermostRegion)
{
    const auto regions = makeRegions({ rectangle(0, 0, 100, 100), rectangle(10, 10, 50, 50) });
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].paths->paths[0], rectangle(10, 10, 50, 50));
    placeHole(rectangle(20, 20, 5, 5, false), regions);
    EXPECT_EQ(regions[0].paths->paths.size(), 2u);
    placeHole(rectangle(80, 80, 5, 5, false), regions);
    EXPECT_EQ(regions[1].paths->paths.size(), 2u);
    try {
        placeHole(rectangle(500, 500, 5, 5, false), regions);
        ADD_FAILURE();
    } catch (const ShapeException& error) {
        EXPECT_EQ(error.code(), ShapeError::containingPathNotFound);
    }
    EXPECT_THROW(placeHole(testing::polygon({ { 1, 1 } }, false), regions), ShapeException);
}

} // namespace
} // namespace graphics
