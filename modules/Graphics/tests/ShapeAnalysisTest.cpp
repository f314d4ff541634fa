#include "ChainSplitting.hpp"
#include "Intersection.hpp"
#include "LoopLeaf.hpp"
#include "SegmentLocation.hpp"
#include <Graphics/ShapeInfo.hpp>
#include <Graphics/ShapeOperations.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace graphics {
namespace {

using model::ShapeType;
using testing::polygon;
using testing::rectangle;

struct AnalysisCase {
    const char* name;
    std::vector<model::Path> paths;
    ShapeType type;
    std::vector<double> chainAreas;
};

TEST(ShapeAnalysis, Classification)
{
    model::Path openStroke = polygon({ { 0, 0 }, { 10, 0 }, { 10, 10 } }, false);
    const AnalysisCase cases[] = {
        { "empty", {}, ShapeType::normal, {} },
        { "normal", { rectangle(0, 0, 10, 10) }, ShapeType::normal, { 100 } },
        { "reversed", { rectangle(0, 0, 10, 10, false) }, ShapeType::selfintersecting, { 100 } },
        { "holes in order",
            { rectangle(0, 0, 100, 100), rectangle(10, 10, 30, 30, false), rectangle(60, 60, 10, 10, false) },
            ShapeType::normal, { 10000, -900, -100 } },
        { "holes out of order",
            { rectangle(0, 0, 100, 100), rectangle(60, 60, 10, 10, false), rectangle(10, 10, 30, 30, false) },
            ShapeType::selfintersecting, { 10000, -900, -100 } },
        { "figure eight", { polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } }) }, ShapeType::selfintersecting,
            { 25, 25 } },
        { "two outlines", { rectangle(0, 0, 10, 10), rectangle(20, 0, 10, 10) }, ShapeType::selfintersecting,
            { 100, 100 } },
        { "open path", { openStroke }, ShapeType::selfintersecting, { 50 } },
        { "overlapping outlines", { rectangle(0, 0, 10, 10), rectangle(5, 2, 10, 6) }, ShapeType::selfintersecting,
            { 130 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = ShapeInfo::make(c.paths, ShapeType::unknown);
        EXPECT_EQ(info->type(), c.type);
        const auto areas = testing::areasOf(info->normalizedChains());
        ASSERT_EQ(areas.size(), c.chainAreas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_NEAR(areas[i], c.chainAreas[i], 1e-6);
        }
    }
}

TEST(ShapeAnalysis, DoubleWindingKeepsTheOuterLoopOnly)
{
    // A five-pointed star drawn in one stroke winds twice around its centre.
    model::Path star;
    star.isClosed = true;
    for (int i = 0; i < 5; ++i) {
        const double angle = std::numbers::pi / 2 + 4 * std::numbers::pi * i / 5;
        star.nodes.push_back(testing::corner(50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle)));
    }
    const auto info = ShapeInfo::make({ star }, ShapeType::unknown);
    EXPECT_EQ(info->type(), ShapeType::selfintersecting);
    const auto chains = info->normalizedChains();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->elements().size(), 10u); // the star's outline
    EXPECT_GT(chains[0]->signedArea(), 0.0);
    EXPECT_TRUE(Chain::contains({ 50, 50 }, chains));
    EXPECT_TRUE(Chain::contains({ 50, 85 }, chains));
    EXPECT_FALSE(Chain::contains({ 95, 95 }, chains));
}

TEST(ShapeAnalysis, OpenPathCrossingAnotherFailsOnceAndRemembersIt)
{
    const model::Path open = polygon({ { -5, 5 }, { 15, 5 } }, false);
    const auto info = ShapeInfo::make({ rectangle(0, 0, 10, 10), open }, ShapeType::unknown);
    EXPECT_EQ(info->type(), ShapeType::unknown);
    EXPECT_TRUE(info->hasFailed());
    EXPECT_TRUE(info->normalizedChains().empty());
    EXPECT_TRUE(info->root()->children().empty());
    const auto rootBefore = info->root();
    EXPECT_EQ(info->type(), ShapeType::unknown);
    EXPECT_EQ(info->root(), rootBefore); // not analysed again
}

TEST(ShapeAnalysis, NormalShapesAreNotAnalysed)
{
    const auto figureEight = polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } });
    model::Path open = rectangle(20, 0, 5, 5);
    open.isClosed = false;
    const auto info = ShapeInfo::make({ figureEight, open }, ShapeType::normal);
    EXPECT_EQ(info->type(), ShapeType::normal);
    const auto chains = info->normalizedChains();
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_TRUE(chains[1]->isClosed());
    EXPECT_EQ(info->root()->children().size(), 1u);
}

TEST(ShapeAnalysis, CallersGetTheirOwnChains)
{
    const model::Shape shape
        = makeShape({ rectangle(0, 0, 10, 10), rectangle(20, 0, 10, 10) }, testing::red(), ShapeType::selfintersecting);
    const model::Shape copy = shape; // shares the analysis, as undo history does
    const auto first = info(shape)->normalizedChains();
    // Split the caller's chains in place, as fill merging does.
    const auto other = Chain::make({ Segment::makeLine({ 5, -5 }, { 5, 15 }) }, false);
    LocationList hits;
    first[0]->intersections(other->head(), hits);
    ASSERT_FALSE(hits.empty());
    splitChains(hits);
    const auto again = info(copy)->normalizedChains();
    ASSERT_EQ(again.size(), 2u);
    for (const auto& chain : again) {
        EXPECT_EQ(chain->elements().size(), 4u);
        chain->forEach([](const Chain::Member& m) { EXPECT_FALSE(std::dynamic_pointer_cast<Intersection>(m)); });
    }
    EXPECT_TRUE(fills(copy, { 25, 5 }));
    EXPECT_FALSE(fills(copy, { 15, 5 }));
}

// Repeated nodes give segments of a single point: they bound nothing, and the crossing test cannot look along
// them, so the chains handed to the region operations leave them out.
TEST(ShapeAnalysis, NormalizedChainsLeaveOutSegmentsOfASinglePoint)
{
    struct Case {
        const char* name;
        std::vector<model::Path> paths;
        ShapeType type;
        std::vector<std::size_t> segmentCounts;
    };
    const Case cases[] = {
        { "a repeated corner", { polygon({ { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }) },
            ShapeType::unknown, { 4 } },
        { "a repeated corner, taken as it is", { polygon({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } }) },
            ShapeType::normal, { 4 } },
        { "a loop of one point", { rectangle(0, 0, 10, 10), polygon({ { 20, 20 }, { 20, 20 } }) },
            ShapeType::normal, { 4 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chains = ShapeInfo::make(c.paths, c.type)->normalizedChains();
        ASSERT_EQ(chains.size(), c.segmentCounts.size());
        for (std::size_t i = 0; i < chains.size(); ++i) {
            EXPECT_EQ(chains[i]->elements().size(), c.segmentCounts[i]);
            EXPECT_NEAR(std::abs(chains[i]->signedArea()), 100, 1e-9);
        }
    }
}

TEST(ShapeAnalysis, LoopedSegmentIsSplitAtItsDoublePoint)
{
    model::Path loop;
    loop.isClosed = true;
    loop.nodes
        = { makeNode({ 0, 0 }, std::nullopt, Point { 40, 30 }), makeNode({ 30, 0 }, Point { -10, 30 }, std::nullopt) };
    const auto info = ShapeInfo::make({ loop }, ShapeType::unknown);
    EXPECT_EQ(info->type(), ShapeType::selfintersecting);
    EXPECT_EQ(info->normalizedChains().size(), 2u);
}

} // namespace
} // namespace graphics
