#include <platform/geometry/Path.hpp>

#include <gtest/gtest.h>

using namespace platform::geometry;

namespace {

void expectRectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9);
    EXPECT_NEAR(actual.right(), expected.right(), 1e-9);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 1e-9);
}

} // namespace

TEST(PathBounds, EmptyPathHasNullRect)
{
    EXPECT_TRUE(Path().boundingRect().isNull());
    EXPECT_TRUE(Path().controlPointRect().isNull());
}

TEST(PathBounds, SingleMoveGivesZeroSizedRectAtThePoint)
{
    Path path;
    path.moveTo({ 3, 4 });
    EXPECT_EQ(path.boundingRect(), QRectF(3, 4, 0, 0));
}

TEST(PathBounds, QuadCurveCountsItsExtremeNotItsControlPoint)
{
    Path path;
    path.moveTo({ 0, 0 });
    path.quadTo({ 5, 10 }, { 10, 0 });
    expectRectNear(path.boundingRect(), QRectF(0, 0, 10, 5));
    expectRectNear(path.controlPointRect(), QRectF(0, 0, 10, 10));
}

TEST(PathBounds, CubicCurveCountsBothExtremes)
{
    Path path;
    path.moveTo({ 0, 0 });
    path.cubicTo({ 0, 10 }, { 10, -10 }, { 10, 0 });
    // y(t) = 30t(1-t)^2 - 30t^2(1-t) has extremes at t = (3 ∓ √3)/6, value ±√3·5/3.
    const double extreme = 5.0 * std::sqrt(3.0) / 3.0;
    expectRectNear(path.boundingRect(), QRectF(0, -extreme, 10, 2 * extreme));
    expectRectNear(path.controlPointRect(), QRectF(0, -10, 10, 20));
}

TEST(PathBounds, CurveAfterCloseStartsAtSubpathStart)
{
    Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ 10, 0 });
    path.close();
    path.quadTo({ 0, -10 }, { 0, 0 }); // from (0,0) back to (0,0): extreme y = -5
    expectRectNear(path.boundingRect(), QRectF(0, -5, 10, 5));
}
