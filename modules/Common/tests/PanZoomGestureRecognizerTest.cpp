#include <Common/PanZoomGestureRecognizer.hpp>
#include <Common/StrokeGestureRecognizer.hpp>

#include <GestureDriving.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QLineF>

namespace {

using common::PanZoomGestureRecognizer;
using platform::ui::GestureState;
using platform::ui::testing::ActionLog;
using platform::ui::testing::GestureStage;
using platform::ui::testing::touchScreen;
using S = GestureState;

// Where a content point that was at `point` when the gesture began is after a transform by the gesture's
// location and scale (the way a canvas applies them).
QPointF transformed(QPointF point, QPointF startLocation, QPointF location, double scale)
{
    return location + (point - startLocation) * scale;
}

TEST(PanZoomGestureRecognizer, KeepsTheTouchedPointsUnderTheFingers)
{
    GestureStage stage(QSize(500, 400));
    ASSERT_TRUE(stage.exposed);
    struct Case {
        const char* name;
        QPoint a1;
        QPoint b1;
    };
    const QPoint a0(150, 200);
    const QPoint b0(250, 200);
    const Case cases[] = {
        { "spread", QPoint(100, 200), QPoint(300, 200) },
        { "pinch", QPoint(175, 200), QPoint(225, 200) },
        { "pan", QPoint(180, 260), QPoint(280, 260) },
        { "spread while moving", QPoint(130, 300), QPoint(330, 300) },
    };
    QWidget* w = &stage.window;
    for (const Case& c : cases) {
        PanZoomGestureRecognizer panZoom;
        panZoom.attach(w);
        QPointF startLocation;
        bool started = false;
        QObject::connect(&panZoom, &platform::ui::GestureRecognizer::action, [&](GestureState state) {
            if (state == S::began && !started) {
                started = true;
            }
        });
        QTest::touchEvent(w, touchScreen()).press(1, a0, w).press(2, b0, w);
        startLocation = panZoom.location(w);
        for (int step = 1; step <= 4; ++step) {
            QTest::touchEvent(w, touchScreen())
                .move(1, a0 + (c.a1 - a0) * step / 4, w)
                .move(2, b0 + (c.b1 - b0) * step / 4, w);
        }
        ASSERT_TRUE(started) << c.name;
        const QPointF location = panZoom.location(w);
        const double scale = panZoom.scale();
        EXPECT_LT(QLineF(transformed(a0, startLocation, location, scale), c.a1).length(), 0.01) << c.name;
        EXPECT_LT(QLineF(transformed(b0, startLocation, location, scale), c.b1).length(), 0.01) << c.name;
        QTest::touchEvent(w, touchScreen()).release(1, c.a1, w).release(2, c.b1, w);
        EXPECT_EQ(panZoom.state(), S::possible) << c.name;
    }
}

TEST(PanZoomGestureRecognizer, ASecondFingerJoiningMovesNothing)
{
    GestureStage stage(QSize(500, 400));
    ASSERT_TRUE(stage.exposed);
    QWidget* w = &stage.window;
    PanZoomGestureRecognizer panZoom;
    panZoom.attach(w);
    ActionLog log(panZoom);
    auto touches = platform::ui::testing::touchSequence(w);
    platform::ui::testing::touchDrag(touches, w, 1, QPoint(100, 100), QPoint(140, 100), 2, false);
    const QPointF before = panZoom.location(w);
    touches.stationary(1).press(2, QPoint(240, 100), w).commit();
    EXPECT_EQ(panZoom.location(w), before);
    EXPECT_DOUBLE_EQ(panZoom.scale(), 1.0);
    touches.stationary(1).move(2, QPoint(340, 100), w).commit();
    EXPECT_DOUBLE_EQ(panZoom.scale(), 2.0);
    touches.release(1, QPoint(140, 100), w).release(2, QPoint(340, 100), w).commit();
    EXPECT_EQ(log.states.front(), S::began);
    EXPECT_EQ(log.states.back(), S::ended);
}

TEST(PanZoomGestureRecognizer, WithoutSingleTouchOneFingerDoesNothingButTheMiddleButtonPans)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    QWidget* w = &stage.window;
    PanZoomGestureRecognizer panZoom;
    panZoom.setSingleTouchAllowed(false);
    panZoom.attach(w);
    ActionLog log(panZoom);
    platform::ui::testing::touchDrag(w, 1, QPoint(100, 100), QPoint(200, 100));
    platform::ui::testing::mouseDrag(w, QPoint(100, 100), QPoint(200, 100));
    EXPECT_TRUE(log.states.empty());
    QPointF location;
    QObject::connect(
        &panZoom, &platform::ui::GestureRecognizer::action, [&](GestureState) { location = panZoom.location(w); });
    platform::ui::testing::mouseDrag(w, QPoint(100, 100), QPoint(200, 120), Qt::MiddleButton);
    EXPECT_EQ(log.states.front(), S::began);
    EXPECT_EQ(log.states.back(), S::ended);
    EXPECT_EQ(location, QPointF(200, 120));
}

TEST(PanZoomGestureRecognizer, WithoutSingleTouchTheMouseFailsItAtOnceSoAStrokeWaitingForItRunsLive)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    QWidget* w = &stage.window;
    PanZoomGestureRecognizer panZoom;
    panZoom.setSingleTouchAllowed(false);
    panZoom.attach(w);
    common::StrokeGestureRecognizer stroke;
    stroke.setDelaysTouchesBegan(true);
    stroke.requireToFail(&panZoom);
    stroke.attach(w);
    ActionLog strokes(stroke);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(panZoom.state(), S::failed);
    QTest::mouseMove(w, QPoint(130, 100));
    QTest::mouseMove(w, QPoint(160, 100));
    EXPECT_EQ(strokes.states, (std::vector { S::began, S::changed })) << "while the button is down";
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(160, 100));
    EXPECT_EQ(strokes.states.back(), S::ended);
}

TEST(PanZoomGestureRecognizer, CtrlWheelZoomsAtThePointer)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    QWidget* w = &stage.window;
    PanZoomGestureRecognizer panZoom;
    panZoom.setSingleTouchAllowed(false);
    panZoom.attach(w);
    ActionLog log(panZoom);
    platform::ui::testing::ctrlWheel(w, QPoint(60, 70), -1);
    EXPECT_NEAR(panZoom.scale(), 1.0 / 1.2, 1e-9);
    EXPECT_EQ(panZoom.location(w), QPointF(60, 70));
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return log.states.size() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(log.states, (std::vector<S> { S::began, S::ended }));
}

} // namespace
