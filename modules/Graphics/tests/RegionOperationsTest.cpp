#include "RegionAssembly.hpp"
#include <Graphics/FillMerging.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSubtraction.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace graphics {
namespace {

using testing::circle;
using testing::rectangle;

ChainList chainsOf(const std::vector<model::Path>& paths)
{
    ChainList chains;
    for (const auto& path : paths) {
        const auto segs = segments(path);
        chains.push_back(Chain::make({ segs.begin(), segs.end() }, path.isClosed));
    }
    return chains;
}

double filledArea(const model::Shape& shape)
{
    double area = 0.0;
    for (const auto& path : shape.paths) {
        area += signedArea(path);
    }
    return area;
}

enum class Merge { inside, removingInside };

struct FillCase {
    const char* name;
    Merge merge;
    std::vector<model::Path> region;
    model::Path chain;
    Point point;
    std::optional<double> area; // of the result; nothing when absent
    std::size_t paths = 1;
};

// Grid points the result fills but the merge keeps nowhere: in the region, and inside the chain or outside it.
int pointsFilledOutsideTheKeptArea(const FillCase& c, const model::Shape& result)
{
    const model::Shape region = makeShape(c.region, testing::red(), model::ShapeType::unknown);
    const model::Shape chain = makeShape({ c.chain }, testing::red(), model::ShapeType::unknown);
    // Analysed once for the many points.
    const model::Shape filled = makeShape(result.paths, result.color, model::ShapeType::unknown);
    const BoundingBox box = boundingBox(region);
    // Steps off the integer grid the cases' edges lie on.
    constexpr int steps = 61;
    const double dx = (box.maxX - box.minX) / steps;
    const double dy = (box.maxY - box.minY) / steps;
    int wrong = 0;
    for (double x = box.minX + dx / 2; x < box.maxX; x += dx) {
        for (double y = box.minY + dy / 2; y < box.maxY; y += dy) {
            const bool kept = fills(region, { x, y }) && fills(chain, { x, y }) == (c.merge == Merge::inside);
            wrong += fills(filled, { x, y }) && !kept ? 1 : 0;
        }
    }
    return wrong;
}

std::optional<model::Shape> merged(const FillCase& c)
{
    const ChainList a = chainsOf(c.region);
    const ChainList b = chainsOf({ c.chain });
    return c.merge == Merge::inside ? shapeMergingChain(a, b, testing::red(), c.point)
                                    : shapeMergingChainReversed(a, b, testing::red(), c.point);
}

void expectMerged(const FillCase& c)
{
    SCOPED_TRACE(c.name);
    std::optional<model::Shape> result;
    try {
        result = merged(c);
    } catch (const std::exception& error) {
        FAIL() << "refused: " << error.what();
    }
    ASSERT_EQ(result.has_value(), c.area.has_value());
    if (result) {
        EXPECT_NEAR(filledArea(*result), *c.area, 0.5);
        EXPECT_EQ(result->paths.size(), c.paths);
        EXPECT_EQ(result->color, testing::red());
        EXPECT_FALSE(attachedInfo(*result));
        EXPECT_TRUE(fills(*result, c.point));
        EXPECT_EQ(pointsFilledOutsideTheKeptArea(c, *result), 0);
    }
}

TEST(FillMerging, Results)
{
    const FillCase cases[] = {
        { "chain inside the region, merged", Merge::inside, { rectangle(0, 0, 100, 100) }, rectangle(20, 20, 10, 10),
            { 25, 25 }, 100.0 },
        { "chain inside the region, removed", Merge::removingInside, { rectangle(0, 0, 100, 100) },
            rectangle(20, 20, 10, 10), { 50, 50 }, 9900.0, 2 },
        { "point in the removed hole", Merge::removingInside, { rectangle(0, 0, 100, 100) }, rectangle(20, 20, 10, 10),
            { 25, 25 }, std::nullopt },
        { "overlap kept", Merge::inside, { rectangle(0, 0, 10, 10) }, rectangle(5, -2, 10, 14), { 7, 5 }, 50.0 },
        { "point outside the overlap", Merge::inside, { rectangle(0, 0, 10, 10) }, rectangle(5, -2, 10, 14), { 2, 5 },
            std::nullopt },
        { "overlap removed", Merge::removingInside, { rectangle(0, 0, 10, 10) }, rectangle(5, -2, 10, 14), { 2, 5 },
            50.0 },
        { "band splits, the later piece holds the point", Merge::removingInside, { rectangle(0, 0, 30, 10) },
            rectangle(10, -5, 10, 20), { 25, 5 }, 100.0 },
        { "curved chain", Merge::inside, { rectangle(0, 0, 100, 100) }, circle(105, 50, 20), { 95, 50 },
            400 * std::acos(0.25) - 5 * std::sqrt(375.0) },
        // The removed chain lies in an island inside the region's hole: it is a hole of the island, the smallest
        // outline around it, not of the region's outline.
        { "a hole in an island in a hole", Merge::removingInside,
            { rectangle(0, 0, 100, 100), rectangle(20, 20, 60, 60, false), rectangle(40, 40, 20, 20) },
            rectangle(48, 48, 4, 4), { 45, 45 }, 384.0, 2 },
        { "a copy of the region, merged", Merge::inside, { circle(50, 50, 20) }, circle(50, 50, 20), { 50, 50 },
            std::numbers::pi * 400 },
        { "a copy of the region, removed", Merge::removingInside, { circle(50, 50, 20) }, circle(50, 50, 20),
            { 50, 50 }, std::nullopt },
    };
    for (const auto& c : cases) {
        expectMerged(c);
    }
}

TEST(FillMerging, CutsAlongTheEdgesOfEarlierCuts)
{
    // The fill tool cuts one loop at a time, so a later loop often runs along an edge an earlier one left. The
    // hole and the cut are one opening then, their shared stretch gone.
    const std::vector<model::Path> squareWithHole { rectangle(-50, -50, 200, 200), rectangle(60, 40, 10, 10, false) };
    const FillCase cases[] = {
        { "a cut along the hole's bottom edge, on past its corner and down its side", Merge::removingInside,
            squareWithHole, rectangle(60, 50, 20, 10), { 45, 45 }, 40000.0 - 300, 2 },
        { "a cut along the hole's bottom edge from before its corner", Merge::removingInside, squareWithHole,
            rectangle(50, 50, 20, 10), { 45, 45 }, 40000.0 - 300, 2 },
        { "a cut sharing the hole's whole bottom edge", Merge::removingInside, squareWithHole,
            rectangle(60, 50, 10, 10), { 45, 45 }, 40000.0 - 200, 2 },
        { "a cut along part of the hole's bottom edge from its corner", Merge::removingInside, squareWithHole,
            rectangle(60, 50, 4, 10), { 45, 45 }, 40000.0 - 140, 2 },
        { "a cut along the middle of the hole's bottom edge", Merge::removingInside, squareWithHole,
            rectangle(62, 50, 4, 10), { 45, 45 }, 40000.0 - 140, 2 },
        { "a cut along the hole's bottom edge, past both its corners", Merge::removingInside, squareWithHole,
            rectangle(55, 50, 20, 10), { 45, 45 }, 40000.0 - 300, 2 },
        { "a cut along the hole's side, and on past its corner", Merge::removingInside, squareWithHole,
            rectangle(70, 45, 10, 20), { 45, 45 }, 40000.0 - 300, 2 },
        { "a cut beside the hole, sharing part of its side from the other corner", Merge::removingInside,
            squareWithHole, rectangle(70, 35, 10, 10), { 45, 45 }, 40000.0 - 200, 2 },
        { "a cut into a frame's corner, across its opening", Merge::removingInside,
            { rectangle(40, 10, 60, 90), rectangle(50, 20, 40, 70, false) }, rectangle(70, 10, 30, 30), { 97.5, 97.5 },
            2100.0 },
        { "an opening inside another, sharing three sides", Merge::inside, { rectangle(40, 20, 10, 80) },
            rectangle(40, 20, 10, 40), { 45, 45 }, 400.0 },
        { "an opening inside another, sharing one side", Merge::inside, { rectangle(40, 20, 10, 80) },
            rectangle(40, 30, 5, 40), { 45, 45 }, 200.0 },
    };
    for (const auto& c : cases) {
        expectMerged(c);
    }
}

// The fill tool's merges of the outlines above the point, one after another, smallest first: each cut runs along
// edges the earlier ones left, partly or wholly, and loops of the region may share edges with each other.
TEST(FillMerging, CutsOneAfterAnother)
{
    const struct {
        const char* name;
        std::vector<model::Path> region;
        std::vector<model::Path> cuts;
        Point point;
        double area;
    } cases[] = {
        { "a rectangle along part of an earlier rectangle's edge", { rectangle(-50, -50, 200, 200) },
            { rectangle(60, 40, 10, 10), rectangle(60, 50, 20, 10) }, { 45, 45 }, 40000.0 - 300 },
        // The holes left by the first cuts share parts of their edges; the last cut runs along both.
        { "rectangles side by side along parts of their edges", { rectangle(-10, -20, 130, 130) },
            { rectangle(50, 0, 10, 40), rectangle(90, 50, 10, 40), rectangle(40, 10, 10, 50), rectangle(80, 50, 20, 30),
                rectangle(10, 0, 40, 40) },
            { 92.5, 37.5 }, 16900.0 - 2900 },
        // The second cut runs along part of the frame's outline and part of its opening; the third along the
        // outline it left.
        { "a frame cut along its opening and its outline",
            { rectangle(20, 20, 60, 60), rectangle(30, 30, 40, 40, false) },
            { rectangle(30, 70, 50, 10), rectangle(0, 60, 30, 40) }, { 72.5, 47.5 }, 1300.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Shape region = makeShape(c.region, testing::red(), model::ShapeType::unknown);
        for (const auto& cut : c.cuts) {
            try {
                const auto merged = shapeMergingChainReversed(
                    info(region)->normalizedChains(), chainsOf({ cut }), testing::red(), c.point);
                ASSERT_TRUE(merged);
                region = makeShape(merged->paths, merged->color, model::ShapeType::unknown);
            } catch (const std::exception& error) {
                FAIL() << "refused: " << error.what() << " for the cut " << debugText(cut).toStdString();
            }
        }
        EXPECT_NEAR(filledArea(region), c.area, 0.5);
        EXPECT_TRUE(fills(region, c.point));
    }
}

TEST(FillMerging, RemovedOverlapRunsAlongTheChainBackwards)
{
    const auto result = shapeMergingChainReversed(
        chainsOf({ rectangle(0, 0, 10, 10) }), chainsOf({ rectangle(5, -2, 10, 14) }), testing::red(), { 2, 5 });
    ASSERT_TRUE(result);
    ASSERT_EQ(result->paths.size(), 1u);
    const BoundingBox box = nodeBoundingBox(result->paths[0]);
    EXPECT_EQ(box, (BoundingBox { 0, 0, 5, 10 }));
    EXPECT_GT(signedArea(result->paths[0]), 0.0);
}

TEST(FillMerging, AChainCrossedOnceIsRejected)
{
    const model::Path spike = testing::polygon({ { 5, 5 }, { 5, 20 } }, false);
    try {
        shapeMergingChain(chainsOf({ rectangle(0, 0, 10, 10) }), chainsOf({ spike }), testing::red(), { 5, 5 });
        ADD_FAILURE();
    } catch (const ValidationException& error) {
        EXPECT_EQ(error.code(), ValidationError::singleIntersection);
    }
}

struct EraseCase {
    const char* name;
    std::vector<model::Path> shape;
    std::vector<model::Path> eraser;
    bool unchanged;
    std::vector<double> pieceAreas;
    std::vector<std::size_t> pieceSizes;
};

TEST(ShapeSubtraction, Results)
{
    const EraseCase cases[] = {
        { "eraser far away", { rectangle(0, 0, 10, 10) }, { rectangle(50, 50, 10, 10) }, true, { 100 }, { 1 } },
        { "full cover", { rectangle(10, 10, 10, 10) }, { rectangle(0, 0, 50, 50) }, false, {}, {} },
        { "disc hole", { rectangle(0, 0, 100, 100) }, { circle(50, 50, 10) }, false, { 10000 - std::numbers::pi * 100 },
            { 2 } },
        { "band split", { rectangle(0, 0, 30, 10) }, { rectangle(5, -5, 10, 20) }, false, { 50, 150 }, { 1, 1 } },
        { "eraser inside a hole", { rectangle(0, 0, 100, 100), rectangle(20, 20, 40, 40, false) },
            { rectangle(30, 30, 10, 10) }, true, { 10000 - 1600 }, { 2 } },
        { "corner bite", { rectangle(0, 0, 10, 10) }, { rectangle(5, 5, 10, 10) }, false, { 75 }, { 1 } },
        { "a copy of the shape", { circle(50, 50, 20) }, { circle(50, 50, 20) }, false, {}, {} },
        // Running along the edge, the eraser crosses nothing: it becomes a hole that shares a stretch of the outline,
        // and joined there, a notch in the outline.
        { "a notch along an edge", { rectangle(0, 0, 10, 10) }, { rectangle(0, 2, 4, 4) }, false, { 84 }, { 1 } },
        // The stroke's outline runs along the triangle's diagonal edge and cuts across the other two: only the
        // corner beyond the stroke stays, nothing along the diagonal.
        { "a stroke back along an edge", { testing::polygon({ { 0, 0 }, { 20, 0 }, { 20, 20 } }) },
            { testing::polygon({ { 0, 0 }, { 10, -5 }, { 25, 5 }, { 20, 20 } }) }, false, { 2.5 * 5 / 3 / 2 }, { 1 } },
        { "a copy of a hole", { rectangle(0, 0, 100, 100), rectangle(20, 20, 10, 10, false) },
            { rectangle(20, 20, 10, 10) }, true, { 9900 }, { 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const model::Shape shape = testing::shapeOf(c.shape);
        const model::Shape eraser = testing::shapeOf(c.eraser);
        const auto pieces = subtracting(shape, eraser);
        ASSERT_EQ(pieces.size(), c.pieceAreas.size());
        if (c.unchanged) {
            EXPECT_EQ(pieces.front(), shape);
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(filledArea(pieces[i]), c.pieceAreas[i], 0.5);
            EXPECT_EQ(pieces[i].paths.size(), c.pieceSizes[i]);
        }
    }
}

TEST(ShapeSubtraction, CrossedShapesOfStraightSides)
{
    // Both shapes cross themselves; their traced loops hold pieces of split lines, which must still cross each
    // other once per crossing.
    const model::Shape shape
        = makeShape({ testing::polygon({ { 9.61633778, 27.4773827 }, { 8.95847607, 97.385025 },
                        { 11.0523481, 29.0461445 }, { 61.1262474, 13.9550982 }, { 42.8318901, 38.9294205 },
                        { 39.5693321, 54.8984985 }, { 92.4033127, 40.9335823 } }) },
            testing::red(), model::ShapeType::unknown);
    const model::Shape eraser
        = makeShape({ testing::polygon({ { 31.9209538, 74.0415955 }, { 86.149292, 2.42173362 },
                        { 51.5368538, 25.775753 }, { 51.311615, 19.6304379 }, { 59.4429932, 3.69241071 },
                        { 20.9289875, 10.7211218 }, { 71.1428299, 86.0326691 } }) },
            testing::red(), model::ShapeType::unknown);
    const auto pieces = subtracting(shape, eraser);
    ASSERT_FALSE(pieces.empty());
    // The pieces fill exactly what the shape fills outside the eraser.
    for (double x = 0.5; x < 100; x += 3.7) {
        for (double y = 0.5; y < 100; y += 3.7) {
            const bool kept = std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) {
                return fills(p, { x, y });
            });
            EXPECT_EQ(kept, fills(shape, { x, y }) && !fills(eraser, { x, y })) << x << ", " << y;
        }
    }
}

TEST(ShapeSubtraction, MissingEraserKeepsTheAnalysisAndTheSourceStaysIntact)
{
    const model::Shape shape
        = makeShape({ rectangle(0, 0, 10, 10), rectangle(2, 2, 2, 2) }, testing::red(), model::ShapeType::unknown);
    const auto analysis = attachedInfo(shape);
    const auto far = subtracting(shape, testing::shapeOf({ rectangle(50, 50, 1, 1) }));
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(attachedInfo(far[0]), analysis);

    // Cutting the shape twice gives the same answer: its cached loops are not spent by the first cut.
    const model::Shape eraser = testing::shapeOf({ rectangle(5, -5, 2, 20) });
    const auto first = subtracting(shape, eraser);
    const auto second = subtracting(shape, eraser);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(fills(shape, { 6, 5 }));
}

// A shape whose analysis failed has no loops to cut: the eraser leaves it as it was instead of removing it.
TEST(ShapeSubtraction, AShapeWhoseAnalysisFailedStaysAsItWas)
{
    const model::Shape shape = makeShape({ rectangle(0, 0, 10, 10), testing::polygon({ { -5, 5 }, { 15, 5 } }, false) },
        testing::red(), model::ShapeType::unknown);
    ASSERT_EQ(info(shape)->type(), model::ShapeType::unknown);
    const auto pieces = subtracting(shape, testing::shapeOf({ rectangle(8, 8, 5, 5) }));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces.front(), shape);
}

} // namespace
} // namespace graphics
