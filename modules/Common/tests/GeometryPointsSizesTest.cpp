#include <Common/GeometryPoints.hpp>
#include <Common/GeometrySizes.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace common;

TEST(GeometryPoints, VectorArithmetic)
{
    const QPointF p(1, 2);
    const QPointF q(4, 6);
    EXPECT_EQ(vectorBetween(p, q), QPointF(3, 4));
    EXPECT_EQ(componentProduct(p, q), QPointF(4, 12));
    EXPECT_DOUBLE_EQ(dot(p, q), 16.0);
    EXPECT_DOUBLE_EQ(magnitude(QPointF(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(magnitudeSquared(QPointF(3, 4)), 25.0);
    EXPECT_DOUBLE_EQ(distance(p, q), 5.0);
    EXPECT_DOUBLE_EQ(squaredDistance(p, q), 25.0);
}

TEST(GeometryPoints, Normalized)
{
    EXPECT_EQ(normalized(QPointF(0, 0)), QPointF(0, 0));
    const QPointF unit = normalized(QPointF(3, 4));
    EXPECT_DOUBLE_EQ(unit.x(), 0.6);
    EXPECT_DOUBLE_EQ(unit.y(), 0.8);
}

TEST(GeometryPoints, InfinityStandsForNoPoint)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(isInfinity(infinityPoint()));
    EXPECT_EQ(infinityPoint().x(), inf);
    EXPECT_FALSE(isInfinity(QPointF(inf, 0)));
    EXPECT_FALSE(isInfinity(QPointF(-inf, -inf)));
}

TEST(GeometryPoints, ClampedCountsNegativeSizesFromTheFarEdge)
{
    const QRectF rect(10, 10, 20, 20);
    EXPECT_EQ(clamped(QPointF(0, 50), rect), QPointF(10, 30));
    EXPECT_EQ(clamped(QPointF(15, 25), rect), QPointF(15, 25));
    const QRectF negative(30, 30, -20, -20); // spans 10…30 as well
    EXPECT_EQ(clamped(QPointF(0, 50), negative), QPointF(10, 30));
}

TEST(GeometryPoints, DistanceToSegment)
{
    struct Case {
        QPointF point, a, b;
        double expected;
    };
    const Case cases[] = {
        { { 5, 3 }, { 0, 0 }, { 10, 0 }, 3.0 }, // nearest point inside
        { { -3, 4 }, { 0, 0 }, { 10, 0 }, 5.0 }, // before a
        { { 13, 4 }, { 0, 0 }, { 10, 0 }, 5.0 }, // beyond b
        { { 3, 4 }, { 0, 0 }, { 0, 0 }, 5.0 }, // degenerate segment: distance to a
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(distanceToSegment(c.point, c.a, c.b), c.expected);
    }
}

TEST(GeometrySizes, Operations)
{
    EXPECT_EQ(componentProduct(QSizeF(2, 3), QSizeF(4, 5)), QSizeF(8, 15));
    EXPECT_TRUE(isZero(QSizeF(0, 0)));
    EXPECT_TRUE(isZero(QSizeF(-0.0, 0)));
    EXPECT_FALSE(isZero(QSizeF(0, 1)));
    EXPECT_EQ(swapped(QSizeF(2, 3)), QSizeF(3, 2));
}

TEST(GeometrySizes, MaxDimension)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(maxDimension(QSizeF(5, 3)), 5.0);
    EXPECT_EQ(maxDimension(QSizeF(3, 5)), 5.0);
    EXPECT_EQ(maxDimension(QSizeF(4, 4)), 4.0);
    EXPECT_EQ(maxDimension(QSizeF(nan, 7)), 7.0);
}
