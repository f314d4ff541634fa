#include <AnimatedTransitioning/TransitionPlacement.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using animated_transitioning::TransitionPlacements;

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
QTransform rotated(double angleDegrees) { return QTransform().rotate(angleDegrees); }

void expectSameTransform(const QTransform& actual, const QTransform& expected)
{
    EXPECT_NEAR(actual.m11(), expected.m11(), 1e-9);
    EXPECT_NEAR(actual.m12(), expected.m12(), 1e-9);
    EXPECT_NEAR(actual.m21(), expected.m21(), 1e-9);
    EXPECT_NEAR(actual.m22(), expected.m22(), 1e-9);
    EXPECT_NEAR(actual.dx(), expected.dx(), 1e-9);
    EXPECT_NEAR(actual.dy(), expected.dy(), 1e-9);
}

TEST(TransitionPlacementTest, RotationTakesTheShorterWayRound)
{
    const struct {
        double from;
        double to;
        double turn; // degrees from start to end
    } cases[] = {
        { 170, -170, 20 }, // through 180°, not back through 0°
        { -170, 170, -20 },
        { 10, -10, -20 },
        { 0, 90, 90 },
        { 30, 30, 0 },
        { -90, 60, 150 },
        { 100, -100, 160 },
    };
    for (const auto& each : cases) {
        const auto placements = TransitionPlacements::between(rotated(each.from), rotated(each.to));
        EXPECT_NEAR(degrees(placements.start.rotation), each.from, 1e-9) << each.from << " to " << each.to;
        EXPECT_NEAR(degrees(placements.end.rotation - placements.start.rotation), each.turn, 1e-9)
            << each.from << " to " << each.to;
        // Halfway the layer stands halfway along that turn.
        EXPECT_NEAR(degrees(placements.at(0.5).rotation), each.from + each.turn / 2, 1e-9);
    }
}

TEST(TransitionPlacementTest, EndsGiveBackTheTransformsThatAreNotMirrored)
{
    const QTransform from = QTransform::fromScale(2, 3) * rotated(40) * QTransform::fromTranslate(15, -7);
    const QTransform to = QTransform::fromScale(0.5, 0.5) * rotated(-120) * QTransform::fromTranslate(300, 200);
    const auto placements = TransitionPlacements::between(from, to);
    expectSameTransform(placements.at(0).transform(), from);
    expectSameTransform(placements.at(1).transform(), to);
    const auto half = placements.at(0.5);
    EXPECT_NEAR(half.translationX, 157.5, 1e-9);
    EXPECT_NEAR(half.translationY, 96.5, 1e-9);
    EXPECT_NEAR(half.scaleX, 1.25, 1e-9);
    EXPECT_NEAR(half.scaleY, 1.75, 1e-9);
}

TEST(TransitionPlacementTest, OnlyTheStartsMirroringCountsAndLastsTheWholeFlight)
{
    const struct {
        const char* name;
        QTransform from;
        QTransform to;
        double startScaleX;
        double endScaleX;
    } cases[] = {
        { "mirrored start, plain end", QTransform::fromScale(-2, 1), QTransform::fromScale(3, 3), -2, -3 },
        { "mirrored at both ends", QTransform::fromScale(-1, 1), QTransform::fromScale(-4, 2), -1, -4 },
        { "plain start, mirrored end", QTransform::fromScale(1, 1), QTransform::fromScale(-2, 2), 1, 2 },
    };
    for (const auto& each : cases) {
        const auto placements = TransitionPlacements::between(each.from, each.to);
        EXPECT_DOUBLE_EQ(placements.start.scaleX, each.startScaleX) << each.name;
        EXPECT_DOUBLE_EQ(placements.end.scaleX, each.endScaleX) << each.name;
        EXPECT_EQ(placements.at(0.5).scaleX < 0, each.startScaleX < 0) << each.name;
        EXPECT_GT(placements.start.scaleY, 0) << each.name;
        EXPECT_GT(placements.end.scaleY, 0) << each.name;
    }
    // A mirrored start drawn at t = 0 is the start itself.
    const QTransform mirrored = QTransform::fromScale(-2, 1) * rotated(30) * QTransform::fromTranslate(5, 6);
    expectSameTransform(TransitionPlacements::between(mirrored, QTransform()).at(0).transform(), mirrored);
}

TEST(TransitionPlacementTest, ViewPointsMapOntoDeviceCoordinates)
{
    const QTransform toRenderer = animated_transitioning::viewToRendererTransform(QSizeF(400, 300));
    const struct {
        QPointF view;
        QPointF device;
    } cases[] = {
        { { 0, 0 }, { -1, 1 } },
        { { 400, 300 }, { 1, -1 } },
        { { 200, 150 }, { 0, 0 } },
        { { 400, 0 }, { 1, 1 } },
        { { 100, 225 }, { -0.5, -0.5 } },
    };
    for (const auto& each : cases) {
        const QPointF mapped = toRenderer.map(each.view);
        EXPECT_NEAR(mapped.x(), each.device.x(), 1e-12) << each.view.x() << "," << each.view.y();
        EXPECT_NEAR(mapped.y(), each.device.y(), 1e-12) << each.view.x() << "," << each.view.y();
    }
}

} // namespace
