#include <Graphics/PathNodeEdits.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using testing::corner;
using testing::polygon;

TEST(PathNodeEdits, SmoothedOppositeHandle)
{
    EXPECT_EQ(smoothedOppositeHandle(Point { 0, 2 }, { 1, 0 }, { 0, 0 }), (Point { -2, 0 }));
    EXPECT_EQ(smoothedOppositeHandle(Point { 0, 2 }, { 0, 0 }, { 0, 0 }), (Point { 0, 2 }));
    EXPECT_FALSE(smoothedOppositeHandle(std::nullopt, { 1, 0 }, { 0, 0 }));
}

TEST(PathNodeEdits, SettingASegment)
{
    const model::Path open = polygon({ { 0, 0 }, { 10, 0 }, { 10, 10 } }, false);
    EXPECT_FALSE(settingSegment(open, 2, *Segment::make(10, 10, 10, 10, 0, 0, 0, 0)));
    EXPECT_FALSE(settingSegment(open, -1, *Segment::make(0, 0, 0, 0, 0, 0, 0, 0)));

    model::Path closed = open;
    closed.isClosed = true;
    const auto edited = settingSegment(closed, 2, *Segment::make(10, 10, 8, 12, 2, 3, 0, 0));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->nodes[2].outHandle, floatPoint(8, 12));
    EXPECT_EQ(edited->nodes[0].inHandle, floatPoint(2, 3));
    EXPECT_EQ(edited->nodes[0].point, floatPoint(0, 0));

    // A handle on its point is removed.
    model::Path curved = open;
    curved.nodes[0].outHandle = floatPoint(3, 3);
    const auto straight = settingSegment(curved, 0, *Segment::make(0, 0, 0, 0, 7, 1, 10, 0));
    ASSERT_TRUE(straight);
    EXPECT_FALSE(straight->nodes[0].outHandle);
    EXPECT_EQ(straight->nodes[1].inHandle, floatPoint(7, 1));

    // A smooth node turns its other handle with the dragged one.
    model::Path smooth = open;
    smooth.nodes[1] = makeNode({ 10, 0 }, Point { 8, 0 }, Point { 12, 0 });
    const auto turned = settingSegment(smooth, 0, *Segment::make(0, 0, 2, 0, 10, -2, 10, 0));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->nodes[1].inHandle, floatPoint(10, -2));
    EXPECT_EQ(turned->nodes[1].outHandle, floatPoint(10, 2));
}

TEST(PathNodeEdits, MovingAHandle)
{
    model::Path path = polygon({ { 0, 0 }, { 10, 0 } }, false);
    path.nodes[0] = makeNode({ 0, 0 }, Point { -1, 0 }, Point { 1, 0 });
    const auto mirrored = movingHandle(path, 0, NodeHandleType::outHandle, { 0, 2 }, std::nullopt);
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->nodes[0].inHandle, floatPoint(0, -1));
    const auto kept = movingHandle(path, 0, NodeHandleType::outHandle, { 0, 2 }, Point { 5, 5 });
    EXPECT_EQ(kept->nodes[0].inHandle, floatPoint(5, 5));
    const auto lone
        = movingHandle(polygon({ { 0, 0 }, { 1, 0 } }), 1, NodeHandleType::inHandle, { 3, 3 }, std::nullopt);
    EXPECT_EQ(lone->nodes[1].inHandle, floatPoint(3, 3));
    EXPECT_FALSE(lone->nodes[1].outHandle);
    EXPECT_FALSE(movingHandle(path, 2, NodeHandleType::inHandle, { 0, 0 }, std::nullopt));
}

TEST(PathNodeEdits, SplittingASegment)
{
    const auto split = splittingSegment(polygon({ { 0, 0 }, { 10, 0 } }, false), 0, 0.5);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->second, 1);
    EXPECT_EQ(split->first, polygon({ { 0, 0 }, { 5, 0 }, { 10, 0 } }, false));

    const auto closing = splittingSegment(polygon({ { 0, 0 }, { 10, 0 }, { 10, 10 } }), 2, 0.5);
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->second, 3);
    EXPECT_EQ(closing->first.nodes[3].point, floatPoint(5, 5));
    EXPECT_FALSE(splittingSegment(polygon({ { 0, 0 }, { 10, 0 } }, false), 1, 0.5));

    const auto curve = splittingSegment(testing::circle(0, 0, 10), 0, 0.5);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(curve->first.nodes[1].inHandle && curve->first.nodes[1].outHandle);
    EXPECT_TRUE(isSmooth(curve->first.nodes[1]));
}

TEST(PathNodeEdits, RemovingNodes)
{
    const model::Path path = polygon({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    EXPECT_EQ(removingNodes(path, { { 1 } }), polygon({ { 0, 0 }, { 10, 10 } }));
    EXPECT_FALSE(removingNodes(path, { { 0 }, { 2, 7 } }));
    EXPECT_EQ(removingNodes(path, { { 9 }, {} }), path);
}

TEST(PathNodeEdits, SmoothingCorneringAndMoving)
{
    const auto smooth = smoothingNodes(polygon({ { 0, 0 }, { 9, 0 } }, false), { { 0 }, { 1 } });
    EXPECT_EQ(smooth.nodes[0], makeNode({ 0, 0 }, Point { 0, 0 }, Point { 3, 0 }));
    EXPECT_EQ(smooth.nodes[1], makeNode({ 9, 0 }, Point { 6, 0 }, Point { 9, 0 }));

    // Neighbours at the same place leave the node as it was.
    const model::Path pinched = polygon({ { 0, 0 }, { 5, 5 }, { 0, 0 } }, false);
    EXPECT_EQ(smoothingNodes(pinched, { { 1 } }), pinched);
    const model::Path single = polygon({ { 0, 0 } });
    EXPECT_EQ(smoothingNodes(single, { { 0 } }), single);

    const model::Path cornered = cornerNodes(smooth, { { 0 } });
    EXPECT_FALSE(cornered.nodes[0].inHandle || cornered.nodes[0].outHandle);
    EXPECT_TRUE(cornered.nodes[1].inHandle);

    const model::Path moved = translatingNodes(smooth, { { 1 }, { 1 }, { 5 } }, 1, 2);
    EXPECT_EQ(moved.nodes[1], makeNode({ 11, 4 }, Point { 8, 4 }, Point { 11, 4 }));
    EXPECT_EQ(moved.nodes[0], smooth.nodes[0]);
}

TEST(PathNodeEdits, AddressedNodes)
{
    const auto nodes = addressedNodes(polygon({ { 0, 0 }, { 1, 1 } }), { 7 }, 2);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].address, (Address { 7, 2, 1 }));
    EXPECT_EQ(nodes[1].node, corner(1, 1));
}

} // namespace
} // namespace graphics
