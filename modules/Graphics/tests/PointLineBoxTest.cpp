#include <Graphics/BoundingBox.hpp>
#include <Graphics/Line.hpp>
#include <Graphics/Point.hpp>

#include <gtest/gtest.h>

#include <QTransform>

#include <cmath>

namespace graphics {
namespace {

TEST(Point, VectorOperations)
{
    EXPECT_EQ((Point { 1e-13, 0 }).angle(), 0.0);
    EXPECT_EQ((Point { 1e-13, 0 }).angleInDegrees(), 0.0);
    EXPECT_DOUBLE_EQ((Point { 0, 2 }).angleInDegrees(), 90.0);
    EXPECT_TRUE((Point { 2, 4 }).isCollinear(Point { -1, -2 }));
    EXPECT_FALSE((Point { 2, 4 }).isCollinear(Point { -1, -2.001 }));
    EXPECT_TRUE(Point::infinity.isInfinite());
    EXPECT_FALSE((Point { INFINITY, 0 }).isInfinite());
    EXPECT_TRUE((Point { 0, 0 }).isClose(Point { 3, 4 }, 5));
    EXPECT_FALSE((Point { 0, 0 }).isClose(Point { 3, 4 }, 4.999));
    EXPECT_TRUE(std::isnan(Point::zero.normalized().x));
    EXPECT_EQ((Point { 1, 2 }).value(Axis::y), 2);
}

TEST(Point, EqualValuesHashEqually)
{
    EXPECT_EQ(platform::hashing::hashOf(Point { -0.0, 1 }), platform::hashing::hashOf(Point { 0.0, 1 }));
    EXPECT_NE(platform::hashing::hashOf(Point { 1, 2 }), platform::hashing::hashOf(Point { 2, 1 }));
}

TEST(Line, IntersectionOfLinesAndSegments)
{
    const Line horizontal = Line::from({ 0, 0 }, { 10, 0 });
    EXPECT_FALSE(Line::intersection(horizontal, Line::from({ 0, 1 }, { 10, 1 }), false));
    // Segments meeting exactly at their end points.
    const auto corner = Line::intersection(horizontal, Line::from({ 10, 0 }, { 10, 10 }), false);
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner, (Point { 10, 0 }));
    // Beyond the end of a segment only the unbounded form meets.
    const Line shortVertical = Line::from({ 5, 1 }, { 5, 2 });
    EXPECT_FALSE(Line::intersection(horizontal, shortVertical, false));
    EXPECT_EQ(*Line::intersection(horizontal, shortVertical, true), (Point { 5, 0 }));
}

TEST(Line, SideAndSignedDistance)
{
    const Line line = Line::from({ 0, 0 }, { 10, 0 });
    EXPECT_EQ(Line::side({ 5, 0 }, line, false), 0);
    EXPECT_EQ(Line::side({ -5, 0 }, line, false), -1);
    EXPECT_EQ(Line::side({ 15, 0 }, line, false), 1);
    EXPECT_EQ(Line::side({ 15, 0 }, line, true), 0);
    EXPECT_EQ(Line::side({ 5, 3 }, line, false), -1);
    EXPECT_EQ(Line::side({ 5, -3 }, line, false), 1);
    EXPECT_EQ(line.signedDistance({ 5, 3 }), -3);
    EXPECT_EQ(Line::from({ 0, 0 }, { 0, 10 }).signedDistance({ 2, 5 }), 2);
    EXPECT_NEAR(Line::distance({ 0, 1 }, { 0, 0 }, { 1, 1 }), std::sqrt(0.5), 1e-15);
}

TEST(BoundingBox, UnionOverlapContainmentAndInset)
{
    const BoundingBox box { 0, 0, 10, 10 };
    EXPECT_TRUE(BoundingBox::empty().isEmpty());
    EXPECT_EQ(BoundingBox::empty().united(box), box);
    EXPECT_EQ(box.united(BoundingBox::empty()), box);
    EXPECT_EQ(box.united({ 5, -5, 20, 5 }), (BoundingBox { 0, -5, 20, 10 }));
    EXPECT_FALSE(box.intersects({ 10, 0, 20, 10 })); // shares an edge only
    EXPECT_TRUE(box.intersects({ 9.5, 0, 20, 10 }));
    EXPECT_TRUE(box.contains(BoundingBox { 0, 0, 10, 10 }));
    EXPECT_FALSE(box.contains(BoundingBox { 0, 0, 10.1, 10 }));
    EXPECT_TRUE(box.contains(Point { 10, 0 }));
    EXPECT_EQ(box.insetBy(6, 0), (BoundingBox { 4, 0, 6, 10 }));
    EXPECT_EQ(box.insetBy(-1, 2), (BoundingBox { -1, 2, 11, 8 }));
    EXPECT_EQ(box.rect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(box.midX(), 5);
    EXPECT_EQ(box.applying(QTransform().rotate(90)), (BoundingBox { -10, 0, 0, 10 }));
}

} // namespace
} // namespace graphics
