#include <Common/GeometryCropBox.hpp>
#include <Common/GeometryRects.hpp>

#include <platform/geometry/ValueHash.hpp>

#include <gtest/gtest.h>

using namespace common;
using platform::geometry::EdgeInsets;

namespace {

void expectRectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

} // namespace

TEST(GeometryRects, CenterAndInclusiveContainment)
{
    EXPECT_EQ(center(QRectF(10, 20, 30, 40)), QPointF(25, 40));
    EXPECT_EQ(center(QRectF(10, 20, -30, -40)), QPointF(-5, 0));
    const QRectF rect(0, 0, 10, 10);
    EXPECT_TRUE(containsInclusive(rect, QPointF(10, 10)));
    EXPECT_TRUE(containsInclusive(rect, QPointF(0, 0)));
    EXPECT_FALSE(containsInclusive(rect, QPointF(10.001, 5)));
    EXPECT_TRUE(containsInclusive(QRectF(10, 10, -10, -10), QPointF(0, 10)));
}

TEST(GeometryRects, UnitRect)
{
    EXPECT_TRUE(platform::geometry::exactlyEqual(unitRect(), QRectF(0, 0, 1, 1)));
    EXPECT_EQ(&unitRect(), &unitRect());
}

TEST(GeometryRects, AbsentCropReturnsTheRectangle)
{
    const QRectF rect(3, 4, 50, 60);
    EXPECT_TRUE(platform::geometry::exactlyEqual(applyingNormalizedCrop(rect, std::nullopt), rect));
    EXPECT_TRUE(platform::geometry::exactlyEqual(applyingNormalizedCropUnflipped(rect, std::nullopt), rect));
}

TEST(GeometryRects, NormalizedCropInBothAxisDirections)
{
    struct Case {
        QRectF rect;
        EdgeInsets crop; // top, left, bottom, right
        QRectF yUp;
        QRectF yDown;
    };
    const Case cases[] = {
        { { 0, 0, 100, 100 }, { 0.25, 0.25, 0.75, 0.75 }, { 25, 25, 50, 50 }, { 25, 25, 50, 50 } },
        { { 0, 0, 100, 100 }, { 0, 0, 1, 1 }, { 0, 0, 100, 100 }, { 0, 0, 100, 100 } },
        // Asymmetric vertically: a band from 10 % to 60 % down from the top. With y pointing up it lies
        // 40 % to 90 % up from the bottom edge.
        { { 0, 0, 100, 100 }, { 0.1, 0.0, 0.6, 1.0 }, { 0, 40, 100, 50 }, { 0, 10, 100, 50 } },
        { { 10, 20, 200, 100 }, { 0.1, 0.2, 0.6, 0.7 }, { 50, 60, 100, 50 }, { 50, 30, 100, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.crop.top << " " << c.crop.left << " " << c.crop.bottom << " " << c.crop.right);
        expectRectNear(applyingNormalizedCrop(c.rect, c.crop), c.yUp);
        expectRectNear(applyingNormalizedCropUnflipped(c.rect, c.crop), c.yDown);
    }
}

TEST(GeometryRects, FlippedCropIsTheUnflippedCropOfTheVerticallyFlippedBox)
{
    const EdgeInsets crop { 0.1, 0.0, 0.6, 1.0 };
    const QRectF rect(0, 0, 100, 100);
    expectRectNear(applyingNormalizedCrop(rect, crop), applyingNormalizedCropUnflipped(rect, flippedVertically(crop)));
}

TEST(GeometryCropBox, AreaAndVerticalFlip)
{
    EXPECT_DOUBLE_EQ(area(EdgeInsets { 0, 0, 1, 1 }), 1.0);
    EXPECT_DOUBLE_EQ(area(EdgeInsets { 0.1, 0.0, 0.6, 1.0 }), 0.5);
    const EdgeInsets flipped = flippedVertically(EdgeInsets { 0.1, 0.2, 0.5, 0.9 });
    EXPECT_DOUBLE_EQ(flipped.top, 0.5);
    EXPECT_DOUBLE_EQ(flipped.left, 0.2);
    EXPECT_DOUBLE_EQ(flipped.bottom, 0.9);
    EXPECT_DOUBLE_EQ(flipped.right, 0.9);
    const EdgeInsets asymmetric { 0.125, 0.0, 0.625, 1.0 }; // binary fractions: the round trip is exact
    EXPECT_EQ(flippedVertically(flippedVertically(asymmetric)), asymmetric);
    EXPECT_DOUBLE_EQ(area(flippedVertically(asymmetric)), area(asymmetric));
}
