#include <Common/GeometryAngles.hpp>
#include <Common/GeometryTransform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace common;
using std::numbers::pi;

namespace {

void expectPointNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST(GeometryTransform, RotationAroundPointKeepsThePointAndTurnsOthers)
{
    const QPointF pivot(10, 20);
    const QTransform transform = rotationTransform(pi / 2, pivot);
    expectPointNear(transform.map(pivot), pivot);
    // R(x − p) + p with R turning (1, 0) into (0, 1).
    expectPointNear(transform.map(QPointF(11, 20)), QPointF(10, 21));
    expectPointNear(transform.map(QPointF(10, 22)), QPointF(8, 20));
    EXPECT_NEAR(transform.m12(), 1.0, 1e-12); // b = sin
    EXPECT_NEAR(transform.m21(), -1.0, 1e-12); // c = −sin
}

TEST(GeometryTransform, RotationReadsBackTheAngle)
{
    struct Case {
        QTransform transform;
        double expected;
    };
    const double thirty = pi / 6;
    const Case cases[] = {
        { QTransform(), 0.0 },
        { rotationTransform(thirty, QPointF(5, 5)), thirty },
        { QTransform(-1, 0, 0, 1, 0, 0), 0.0 }, // horizontal flip: atan2(−c, d)
        { QTransform(0.5, 0, 0, -2, 0, 0), -pi }, // |a| ≤ |d|: atan2(−c, d), a vertical flip reads as a half turn
        { QTransform(-2, 0, 0, 0.5, 0, 0), 0.0 }, // |a| > |d|, a·d < 0: atan2(−b, −a)
        { QTransform(3, 0, 0, 1, 0, 0) * rotationTransform(thirty, QPointF()), thirty },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(rotation(c.transform), c.expected, 1e-9) << c.transform.m11() << " " << c.transform.m22();
    }
}

TEST(GeometryTransform, ScaleTranslationFlipAndWithoutTranslation)
{
    const QTransform transform(3, 4, 0, -2, 7, 8);
    EXPECT_EQ(scale(transform), QPointF(5, 2));
    EXPECT_EQ(translation(transform), QPointF(7, 8));
    EXPECT_TRUE(isFlipped(transform));
    EXPECT_FALSE(isFlipped(QTransform(2, 0, 0, 3, 0, 0)));
    EXPECT_FALSE(isFlipped(QTransform(0, 1, -1, 0, 0, 0))); // a quarter turn is not a flip
    const QTransform bare = withoutTranslation(transform);
    EXPECT_EQ(bare, QTransform(3, 4, 0, -2, 0, 0));
}

TEST(GeometryAngles, ClosestEquivalentAngle)
{
    struct Case {
        double reference;
        double angle;
        double expected;
    };
    const Case cases[] = {
        { 0.0, 3 * pi / 2, -pi / 2 },
        { 10.0, 0.0, 4 * pi },
        { 0.0, 0.5, 0.5 },
        { -10.0, 0.0, -4 * pi },
        { 0.0, -3 * pi / 2, pi / 2 },
        { 2 * pi, 0.1, 2 * pi + 0.1 },
        { 0.0, 7 * pi + 0.25, -pi + 0.25 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(closestEquivalentAngle(c.reference, c.angle), c.expected, 1e-9)
            << "reference " << c.reference << " angle " << c.angle;
    }
}

TEST(GeometryAngles, EaseInOut)
{
    EXPECT_DOUBLE_EQ(easeInOut(0.0), 0.0);
    EXPECT_DOUBLE_EQ(easeInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(easeInOut(1.0), 1.0);
    EXPECT_DOUBLE_EQ(easeInOut(0.25), 0.0625 / (0.0625 + 0.5625));
    EXPECT_NEAR(easeInOut(0.25) + easeInOut(0.75), 1.0, 1e-12); // symmetric about the middle
}
