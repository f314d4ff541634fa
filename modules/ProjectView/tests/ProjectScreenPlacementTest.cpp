#include <ProjectView/ProjectScreenPlacement.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace project_view {
namespace {

TEST(ProjectScreenPlacementTest, APlayheadBeyondTheEndOpensAtTheLastWholeTick)
{
    struct Case {
        double duration;
        std::int64_t stored;
        std::int64_t opened;
    };
    for (const auto& [duration, stored, opened] : {
             Case { 480.6, 500, 480 },
             Case { 480.6, 480, 480 },
             Case { 480.6, 120, 120 },
             Case { 0, 0, 0 },
             Case { 0, 75, 0 },
         }) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(loadedPlayheadTick(duration, stored), opened);
    }
}

TEST(ProjectScreenPlacementTest, TheKeyboardMovesTheScreenOnlyAsFarAsItCoversTheField)
{
    struct Case {
        double fieldBottom;
        double keyboardTop;
        double offset;
    };
    for (const auto& [fieldBottom, keyboardTop, offset] : {
             // The keyboard's top 18 points above the field's bottom: up by 30.
             Case { 400, 382, -30 },
             // 12 points or more below: no move.
             Case { 400, 412, 0 },
             Case { 400, 900, 0 },
             Case { 400, 410, -2 },
         }) {
        SCOPED_TRACE(keyboardTop);
        EXPECT_DOUBLE_EQ(keyboardAvoidanceOffset(fieldBottom, keyboardTop), offset);
    }
}

TEST(ProjectScreenPlacementTest, ThePointOfInterestFollowsTheCameraLayer)
{
    const QSizeF camera(400, 300);
    const QTransform layer = QTransform::fromTranslate(10, 20);
    const QTransform canvasToView = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(200, 150);
    // The centre is the camera's default: no frame.
    EXPECT_EQ(placePointOfInterest({ 0.5, 0.5 }, camera, layer, canvasToView).kind,
        PointOfInterestPlacement::Kind::hidden);
    const auto corner = placePointOfInterest({ 0, 1 }, camera, layer, canvasToView);
    EXPECT_EQ(corner.kind, PointOfInterestPlacement::Kind::shown);
    // (-200, 150) in the layer, (-190, 170) on the canvas, halved and moved.
    EXPECT_EQ(corner.position, QPointF(105, 235));
    const auto offCentre = placePointOfInterest({ 0.75, 0.5 }, camera, QTransform(), QTransform());
    EXPECT_EQ(offCentre.position, QPointF(100, 0));
}

TEST(ProjectScreenPlacementTest, APointThatMapsToNotANumberIsOnlyReported)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QTransform broken(nan, 0, 0, 1, 0, 0);
    const auto placement = placePointOfInterest({ 0.25, 0.5 }, QSizeF(400, 300), broken, QTransform());
    EXPECT_EQ(placement.kind, PointOfInterestPlacement::Kind::notANumber);
    EXPECT_TRUE(placement.consoleLine.startsWith("NAN POINT: (0.25, 0.5) (400, 300) "));
}

TEST(ProjectScreenPlacementTest, TheLockedLabelNamesWhatIsLockedAndSitsAtTheTopMiddle)
{
    EXPECT_EQ(focusLockedImageName(true), "img_aeaf_locked");
    EXPECT_EQ(focusLockedImageName(false), "img_ae_locked");
    EXPECT_EQ(focusLockedLabelCentre(640), QPointF(320, 18));
}

} // namespace
} // namespace project_view
