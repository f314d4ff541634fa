#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathFlattening.hpp>
#include <Graphics/StrokeFitting.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphics {
namespace {

using testing::corner;

TEST(NodeOperations, RawValuesOutsideTheCasesGiveNothing)
{
    EXPECT_EQ(nodePartFromRawValue(3), NodePart::outHandle);
    EXPECT_FALSE(nodePartFromRawValue(4));
    EXPECT_FALSE(nodePartFromRawValue(-1));
    EXPECT_EQ(nodeHandleTypeFromRawValue(1), NodeHandleType::outHandle);
    EXPECT_FALSE(nodeHandleTypeFromRawValue(2));
}

struct SmoothCase {
    std::optional<Point> in;
    std::optional<Point> out;
    bool smooth;
};

TEST(NodeOperations, SmoothnessNeedsBothHandlesOnOppositeSidesOnOneLine)
{
    const SmoothCase cases[] = {
        { Point { -1, 0 }, Point { 2, 0 }, true },
        { Point { -1, 0 }, Point { -2, 0 }, false },
        { Point { -1, 0 }, std::nullopt, false },
        { std::nullopt, Point { 1, 0 }, false },
        { Point { 0, 0 }, Point { 5, 3 }, true }, // a handle on the point
        { Point { -1, -1 }, Point { 1, 1.01 }, false },
        { Point { -1, -1 }, Point { 2, 2 }, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSmooth(makeNode({ 0, 0 }, c.in, c.out)), c.smooth)
            << (c.in ? c.in->x : 99) << " " << (c.out ? c.out->x : 99);
    }
}

TEST(NodeOperations, NodeTextsTransformsAndBoxes)
{
    EXPECT_EQ(debugText(corner(1, 2.5)), "NODE: IN = --, POINT = {1, 2.5}, OUT = --");
    const model::Node node = makeNode({ 1, 1 }, Point { 0, 1 }, Point { 3, -2 });
    EXPECT_EQ(debugText(node), "NODE: IN = {0, 1}, POINT = {1, 1}, OUT = {3, -2}");
    const BoundingBox box = boundingBox(node);
    EXPECT_EQ(box, (BoundingBox { 0, -2, 3, 1 }));

    const model::Node moved = applying(node, QTransform::fromTranslate(1, 1));
    EXPECT_EQ(moved, makeNode({ 2, 2 }, Point { 1, 2 }, Point { 4, -1 }));
    const model::Node swapped = swappingHandles(makeNode({ 0, 0 }, Point { 1, 1 }, std::nullopt));
    EXPECT_FALSE(swapped.inHandle);
    EXPECT_EQ(swapped.outHandle, floatPoint(1, 1));
    EXPECT_FALSE(applying(corner(0, 0), QTransform::fromScale(2, 2)).inHandle);
}

TEST(PathFlattening, StraightPathsGiveTheirNodes)
{
    const auto open = flattened(testing::polygon({ { 0, 0 }, { 10, 0 } }, false), 0.5);
    EXPECT_EQ(open, (std::vector<Point> { { 0, 0 }, { 10, 0 } }));
    const auto closed = flattened(testing::polygon({ { 0, 0 }, { 10, 0 } }, true), 0.5);
    EXPECT_EQ(closed, (std::vector<Point> { { 0, 0 }, { 10, 0 }, { 0, 0 } }));
    EXPECT_TRUE(flattened(model::Path {}, 0.5).empty());
}

TEST(PathFlattening, CurvesStayWithinToleranceAndClosedCurvesHaveNoFlatness)
{
    const model::Path arc = testing::circle(0, 0, 100);
    const auto points = flattened(arc, 0.5);
    ASSERT_GT(points.size(), 8u);
    for (const Point& p : points) {
        EXPECT_NEAR(p.length(), 100.0, 1.0);
    }
    // A cubic whose end equals its start has flatness 0: one point.
    model::Path loop;
    loop.nodes
        = { makeNode({ 0, 0 }, std::nullopt, Point { 10, 10 }), makeNode({ 0, 0 }, Point { -10, 10 }, std::nullopt) };
    EXPECT_EQ(flattened(loop, 0.5), (std::vector<Point> { { 0, 0 }, { 0, 0 } }));
}

TEST(PathFlattening, ZeroOrNegativeToleranceStillEnds)
{
    const model::Path arc = testing::circle(0, 0, 1000);
    for (const double tolerance : { 0.0, -1.0, 1e-300 }) {
        const auto points = flattened(arc, tolerance);
        EXPECT_LE(points.size(), 4u * 65536u + 1u);
        EXPECT_NEAR(points.back().x, 1000.0, 1e-6);
    }
}

std::vector<platform::geometry::PathElementKind> kinds(const platform::geometry::Path& path)
{
    std::vector<platform::geometry::PathElementKind> result;
    for (const auto& element : path.elements()) {
        result.push_back(element.kind());
    }
    return result;
}

TEST(StrokeFitting, EmptyAndSinglePointStrokes)
{
    using platform::geometry::PathElementKind;
    EXPECT_TRUE(fittedPath({}).isEmpty());

    platform::geometry::Path dot;
    dot.moveTo({ 3, 4 });
    const auto fittedDot = fittedPath(dot);
    EXPECT_EQ(kinds(fittedDot), (std::vector { PathElementKind::move, PathElementKind::line }));
    EXPECT_EQ(fittedDot.elements()[1].points()[0], QPointF(3, 4));

    platform::geometry::Path shortStroke;
    shortStroke.moveTo({ 0, 0 });
    shortStroke.lineTo({ 5, 0 });
    shortStroke.lineTo({ 10, 0 });
    const auto fittedShort = fittedPath(shortStroke);
    EXPECT_EQ(kinds(fittedShort), (std::vector { PathElementKind::move, PathElementKind::line }));
}

TEST(StrokeFitting, StraightStrokeBecomesLinesAndCurvedStrokeCurves)
{
    using platform::geometry::PathElementKind;
    platform::geometry::Path straight;
    straight.moveTo({ 0, 0 });
    for (int i = 1; i <= 10; ++i) {
        straight.lineTo({ 20.0 * i, 0 });
    }
    const auto line = fittedPath(straight);
    ASSERT_GE(line.elements().size(), 2u);
    EXPECT_EQ(line.elements()[0].points()[0], QPointF(0, 0));
    for (std::size_t i = 1; i < line.elements().size(); ++i) {
        EXPECT_EQ(line.elements()[i].kind(), PathElementKind::line);
    }
    EXPECT_EQ(line.elements().back().points()[0], QPointF(200, 0));

    platform::geometry::Path arc;
    arc.moveTo({ 100, 0 });
    for (int i = 1; i <= 40; ++i) {
        const double a = std::numbers::pi * i / 40;
        arc.lineTo({ 100 * std::cos(a), 100 * std::sin(a) });
    }
    const auto curve = fittedPath(arc);
    EXPECT_EQ(curve.elements()[1].kind(), PathElementKind::cubicCurve);
}

TEST(StrokeFitting, FitsWithinSixUnits)
{
    // Two periods of a sine along a 300-unit stroke: one cubic stays within 6 units of every sample up to an
    // amplitude of about 3.7, so the amplitude on either side of it tells whether the tolerance is 6 units.
    using platform::geometry::PathElementKind;
    const struct {
        double amplitude;
        std::size_t cubics;
    } cases[] = {
        { 3.55, 1 },
        { 3.9, 3 },
    };
    for (const auto& c : cases) {
        platform::geometry::Path stroke;
        stroke.moveTo({ 0, 0 });
        for (int i = 1; i <= 60; ++i) {
            const double x = 5.0 * i;
            stroke.lineTo({ x, c.amplitude * std::sin(2 * std::numbers::pi * x / 150.0) });
        }
        const auto fitted = fittedPath(stroke);
        const auto cubics = std::count_if(fitted.elements().begin(), fitted.elements().end(),
            [](const auto& element) { return element.kind() == PathElementKind::cubicCurve; });
        EXPECT_EQ(static_cast<std::size_t>(cubics), c.cubics) << "amplitude " << c.amplitude;
    }
}

TEST(StrokeFitting, ElementPointsCountLinesAndFlattenedCurves)
{
    platform::geometry::Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ 10, 0 });
    path.quadTo({ 20, 0 }, { 20, 10 });
    path.cubicTo({ 10, 40 }, { 40, 40 }, { 50, 0 });
    path.close();
    const ElementPoints result = elementPoints(path);
    ASSERT_EQ(result.elementEnds.size(), 2u);
    EXPECT_EQ(result.elementEnds[0], 2);
    EXPECT_EQ(result.elementEnds[1], static_cast<int>(result.points.size()));
    EXPECT_GT(result.points.size(), 4u);
    EXPECT_EQ(result.points.back(), QPointF(50, 0));
}

} // namespace
} // namespace graphics
