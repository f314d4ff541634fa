#include <Graphics/PathOperations.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using platform::geometry::PathElementKind;
using testing::corner;
using testing::polygon;

std::vector<PathElementKind> kinds(const platform::geometry::Path& path)
{
    std::vector<PathElementKind> result;
    for (const auto& element : path.elements()) {
        result.push_back(element.kind());
    }
    return result;
}

TEST(PathOperations, SignedAreaAndBoxes)
{
    const model::Path square = polygon({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
    EXPECT_DOUBLE_EQ(signedArea(square), 1.0);
    EXPECT_DOUBLE_EQ(signedArea(reversed(square)), -1.0);
    EXPECT_TRUE(hasPositiveArea(square));
    model::Path open = square;
    open.isClosed = false;
    EXPECT_FALSE(hasPositiveArea(open));
    // Three sides only: (0,0)-(1,0) adds 0, (1,0)-(1,1) adds 0.5, (1,1)-(0,1) adds 0.5.
    EXPECT_DOUBLE_EQ(signedArea(open), 1.0);
    EXPECT_DOUBLE_EQ(signedArea(model::Path {}), 0.0);

    EXPECT_TRUE(nodeBoundingBox(model::Path {}).isEmpty());
    EXPECT_TRUE(boundingBox(model::Path {}).isEmpty());
    const model::Path bulge = testing::circle(0, 0, 10);
    const BoundingBox tight = boundingBox(bulge);
    const BoundingBox control = nodeBoundingBox(bulge);
    EXPECT_NEAR(tight.maxX, 10.0, 1e-6);
    EXPECT_TRUE(control.contains(tight));
    EXPECT_EQ(segments(open).size(), 3u);
    EXPECT_EQ(segments(square).size(), 4u);
    EXPECT_EQ(segments(polygon({ { 2, 2 } })).size(), 1u);
}

TEST(PathOperations, ReversingSwapsHandles)
{
    model::Path path;
    path.nodes
        = { makeNode({ 0, 0 }, Point { -1, 0 }, Point { 1, 0 }), makeNode({ 5, 0 }, Point { 4, 1 }, Point { 6, 1 }) };
    const model::Path back = reversed(path);
    ASSERT_EQ(back.nodes.size(), 2u);
    EXPECT_EQ(back.nodes[0], makeNode({ 5, 0 }, Point { 6, 1 }, Point { 4, 1 }));
    EXPECT_EQ(back.nodes[1], makeNode({ 0, 0 }, Point { 1, 0 }, Point { -1, 0 }));
    EXPECT_EQ(reversed(back), path);
}

TEST(PathOperations, PlatformPathConversions)
{
    platform::geometry::Path triangle;
    triangle.moveTo({ 0, 0 });
    triangle.lineTo({ 4, 0 });
    triangle.lineTo({ 0, 3 });
    triangle.close();
    const auto path = pathFromPlatformPath(triangle, true);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, polygon({ { 0, 0 }, { 4, 0 }, { 0, 3 } }));

    platform::geometry::Path returning = triangle;
    returning = {};
    returning.moveTo({ 0, 0 });
    returning.lineTo({ 4, 0 });
    returning.lineTo({ 0, 3 });
    returning.lineTo({ 0, 0 });
    returning.close();
    EXPECT_EQ(pathFromPlatformPath(returning, true), path);

    platform::geometry::Path quad;
    quad.moveTo({ 0, 0 });
    quad.quadTo({ 1, 1 }, { 2, 0 });
    EXPECT_FALSE(pathFromPlatformPath(quad, false));
    platform::geometry::Path twoSubpaths = triangle;
    twoSubpaths.moveTo({ 10, 10 });
    twoSubpaths.lineTo({ 11, 10 });
    EXPECT_FALSE(pathFromPlatformPath(twoSubpaths, true));
    EXPECT_FALSE(pathFromPlatformPath({}, true));
}

TEST(PathOperations, OpenPathsStayOpenAndWhole)
{
    platform::geometry::Path stroke;
    stroke.moveTo({ 0, 0 });
    stroke.cubicTo({ 1, 2 }, { 3, 2 }, { 4, 0 });
    stroke.lineTo({ 8, 0 });
    const auto path = pathFromPlatformPath(stroke, false);
    ASSERT_TRUE(path);
    ASSERT_EQ(path->nodes.size(), 3u);
    EXPECT_EQ(path->nodes[2].point, floatPoint(8, 0));
    EXPECT_FALSE(path->nodes[0].inHandle);
    EXPECT_EQ(path->nodes[1].inHandle, floatPoint(3, 2));

    const platform::geometry::Path drawn = cgPath(*path);
    EXPECT_EQ(
        kinds(drawn), (std::vector { PathElementKind::move, PathElementKind::cubicCurve, PathElementKind::line }));
    EXPECT_EQ(pathFromPlatformPath(drawn, false), path);

    const platform::geometry::Path openLine = cgPath(polygon({ { 0, 0 }, { 1, 0 } }, false));
    EXPECT_EQ(kinds(openLine), (std::vector { PathElementKind::move, PathElementKind::line }));
    const platform::geometry::Path closedLine = cgPath(polygon({ { 0, 0 }, { 1, 0 } }, true));
    EXPECT_EQ(kinds(closedLine),
        (std::vector { PathElementKind::move, PathElementKind::line, PathElementKind::line, PathElementKind::close }));
}

TEST(PathOperations, BezierPointsAreTurnedToTheRequestedOrientation)
{
    const std::vector<QPointF> points { { 0, 0 }, { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 0 }, { 10, 10 }, { 10, 10 },
        { 10, 10 }, { 0, 0 }, { 0, 0 } };
    const auto positive = pathFromBezierPoints(points, true);
    const auto negative = pathFromBezierPoints(points, false);
    ASSERT_TRUE(positive && negative);
    EXPECT_TRUE(positive->isClosed);
    EXPECT_GT(signedArea(*positive), 0.0);
    EXPECT_LE(signedArea(*negative), 0.0);
    EXPECT_FALSE(positive->nodes[0].outHandle); // straight segments carry no handles
    EXPECT_FALSE(pathFromBezierPoints(std::vector<QPointF>(5), true));
    EXPECT_FALSE(pathFromBezierPoints(std::vector<QPointF>(1), true));
}

TEST(PathOperations, SelfIntersectionAndPathIntersection)
{
    const model::Path figureEight = polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } });
    EXPECT_TRUE(isSelfIntersecting(figureEight));
    EXPECT_FALSE(isSelfIntersecting(testing::rectangle(0, 0, 10, 10)));
    model::Path loop;
    loop.nodes
        = { makeNode({ 0, 0 }, std::nullopt, Point { 40, 30 }), makeNode({ 30, 0 }, Point { -10, 30 }, std::nullopt) };
    EXPECT_TRUE(isSelfIntersecting(loop));

    EXPECT_TRUE(intersects(testing::rectangle(0, 0, 10, 10), testing::rectangle(5, 5, 10, 10)));
    EXPECT_FALSE(intersects(testing::rectangle(0, 0, 10, 10), testing::rectangle(10, 0, 10, 10)));
    EXPECT_FALSE(intersects(testing::rectangle(0, 0, 10, 10), testing::rectangle(2, 2, 2, 2)));
}

TEST(PathOperations, NearestSegment)
{
    const model::Path square = testing::rectangle(0, 0, 10, 10);
    const auto near = nearestSegment(square, { 5, -2 }, 3);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->address, (std::vector<int> { 0 }));
    EXPECT_NEAR(near->distance, 2.0, 1e-9);
    EXPECT_NEAR(near->t, 0.5, 1e-6);
    EXPECT_FALSE(nearestSegment(square, { 5, -2 }, 1.5));
    // The corner (10, 0) is as near to segments 0 and 1: the first wins.
    const auto corner = nearestSegment(square, { 11, -1 }, 5);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->address, (std::vector<int> { 0 }));
}

TEST(PathOperations, TextForms)
{
    EXPECT_EQ(
        commandText(polygon({ { 0, 0 }, { 1, 0 } })), "M0.0,0.0C0.0,0.0,1.0,0.0,1.0,0.0C1.0,0.0,0.0,0.0,0.0,0.0Z");
    EXPECT_EQ(commandText(polygon({ { 0.1, -2 }, { 1, 0 } }, false)),
        "M0.10000000149011612,-2.0C0.10000000149011612,-2.0,1.0,0.0,1.0,0.0");
    EXPECT_EQ(commandText(model::Path {}), "");
    EXPECT_EQ(debugText(polygon({ { 0, 0 } })), "PATH: 1 NODES\nNODE: IN = --, POINT = {0, 0}, OUT = --");
    EXPECT_EQ(nodeAt(polygon({ { 0, 0 } }), 1), std::nullopt);
    EXPECT_EQ(nodeAt(polygon({ { 0, 0 } }), -1), std::nullopt);
}

} // namespace
} // namespace graphics
