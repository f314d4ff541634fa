#include <Common/StrokeGestureRecognizer.hpp>

#include <GestureDriving.hpp>

#include <gtest/gtest.h>

#include <QTabletEvent>

namespace {

using common::StrokeGestureRecognizer;
using platform::ui::GestureState;
using platform::ui::testing::ActionLog;
using platform::ui::testing::GestureStage;
using platform::ui::testing::touchScreen;
using S = GestureState;
using States = std::vector<GestureState>;

struct StrokeCase {
    const char* name;
    QPoint to;
    States expected;
};

TEST(StrokeGestureRecognizer, BeginsOnlyPastTheMinimumDistance)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    const StrokeCase cases[] = {
        { "stays below 8 points", QPoint(107, 100), States {} },
        // Moves of 5 points: the second begins the stroke, the six after it change it.
        { "goes past 8 points", QPoint(140, 100),
            States { S::began, S::changed, S::changed, S::changed, S::changed, S::changed, S::changed, S::ended } },
    };
    for (const StrokeCase& c : cases) {
        StrokeGestureRecognizer stroke;
        stroke.attach(&stage.window);
        ActionLog log(stroke);
        QPointF start;
        std::vector<QPointF> extra;
        QObject::connect(&stroke, &platform::ui::GestureRecognizer::action, [&](GestureState state) {
            if (state == S::began) {
                start = stroke.startPoint();
                extra = stroke.extraPoints();
            }
        });
        platform::ui::testing::touchDrag(&stage.window, 1, QPoint(100, 100), c.to, 8);
        EXPECT_EQ(log.states, c.expected) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(start, QPointF(100, 100)) << c.name;
            // Moves of 5 points each: the first stays under 8 points, the second begins the stroke.
            EXPECT_EQ(extra, std::vector<QPointF> { QPointF(105, 100) }) << c.name;
        }
    }
}

TEST(StrokeGestureRecognizer, ASecondTouchTogglesAltModeAndEndingOrCancellingFinishesTheStroke)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    StrokeGestureRecognizer stroke;
    stroke.attach(&stage.window);
    ActionLog log(stroke);
    std::vector<bool> altModes;
    QObject::connect(&stroke, &platform::ui::GestureRecognizer::action,
        [&](GestureState) { altModes.push_back(stroke.isAltMode()); });
    QWidget* w = &stage.window;
    auto touches = platform::ui::testing::touchSequence(w);
    platform::ui::testing::touchDrag(touches, w, 1, QPoint(50, 50), QPoint(80, 50), 2, false);
    touches.stationary(1).press(2, QPoint(200, 200), w).commit();
    touches.stationary(1).release(2, QPoint(200, 200), w).commit();
    touches.stationary(1).press(2, QPoint(200, 200), w).commit();
    touches.stationary(1).release(2, QPoint(200, 200), w).commit();
    EXPECT_EQ(stroke.primaryTouchLocation(w), QPointF(80, 50));
    touches.release(1, QPoint(80, 50), w).commit();
    EXPECT_EQ(log.states, (States { S::began, S::changed, S::changed, S::changed, S::ended }));
    EXPECT_EQ(altModes, (std::vector<bool> { false, false, true, false, false }));
    EXPECT_EQ(stroke.primaryTouchLocation(w), QPointF(0, 0)) << "no primary touch after the stroke";
    EXPECT_FALSE(stroke.isAltMode());

    log.states.clear();
    auto cancelled = platform::ui::testing::touchSequence(w);
    platform::ui::testing::touchDrag(cancelled, w, 1, QPoint(50, 50), QPoint(90, 50), 2, false);
    QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
    QApplication::sendEvent(w, &cancel);
    EXPECT_EQ(log.states, (States { S::began, S::changed, S::cancelled }));
}

TEST(StrokeGestureRecognizer, FailsWhenLiftedBeforeBeginningOrStartedWithTwoFingers)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    StrokeGestureRecognizer stroke;
    stroke.attach(&stage.window);
    ActionLog log(stroke);
    std::vector<GestureState> finalStates;
    QWidget* w = &stage.window;

    auto touches = platform::ui::testing::touchSequence(w);
    touches.press(1, QPoint(50, 50), w).commit();
    touches.move(1, QPoint(53, 50), w).commit();
    finalStates.push_back(stroke.state());
    touches.release(1, QPoint(53, 50), w).commit();
    finalStates.push_back(stroke.state());

    touches.press(1, QPoint(50, 50), w).press(2, QPoint(90, 50), w).commit();
    finalStates.push_back(stroke.state());
    touches.release(1, QPoint(50, 50), w).release(2, QPoint(90, 50), w).commit();

    EXPECT_EQ(finalStates, (States { S::possible, S::possible, S::failed })) << "failed on lifting, then reset";
    EXPECT_EQ(log.states, States {});
}

TEST(StrokeGestureRecognizer, BeginsAtOnceWithNoMinimumDistanceAndKnowsAPen)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    StrokeGestureRecognizer stroke;
    stroke.setMinimumDistance(0);
    stroke.attach(&stage.window);
    ActionLog log(stroke);
    bool sawPen = false;
    QObject::connect(&stroke, &platform::ui::GestureRecognizer::action,
        [&](GestureState) { sawPen = sawPen || stroke.primaryTouchType().has_value(); });
    const QPointingDevice pen(QStringLiteral("test pen"), 4242, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
        3);
    QWidget* w = &stage.window;
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QTabletEvent event(
            type, &pen, at, w->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, buttons);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::TabletPress, QPointF(30, 30), Qt::LeftButton);
    send(QEvent::TabletMove, QPointF(31, 30), Qt::LeftButton);
    send(QEvent::TabletRelease, QPointF(31, 30), Qt::NoButton);
    EXPECT_EQ(log.states, (States { S::began, S::changed, S::ended }));
    EXPECT_TRUE(sawPen);

    log.states.clear();
    sawPen = false;
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log.states, (States { S::began, S::ended })) << "the mouse strokes like a finger";
    EXPECT_FALSE(sawPen);
}

TEST(StrokeGestureRecognizer, ShiftStandsForTheSecondFinger)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers atPress;
        bool pressShiftMidway;
        bool releaseShiftMidway;
        std::vector<bool> expected;
    };
    // Moves of 10 points: began, changed, then the Shift key events, then one more move.
    const Case cases[] = {
        { "no Shift", Qt::NoModifier, false, false, { false, false, false } },
        { "begun with Shift held", Qt::ShiftModifier, false, false, { true, true, true } },
        { "Shift pressed mid-stroke", Qt::NoModifier, true, false, { false, false, true, true } },
        { "Shift pressed and released", Qt::NoModifier, true, true, { false, false, true, false, false } },
        { "held Shift released mid-stroke", Qt::ShiftModifier, false, true, { true, true, false, false } },
    };
    for (const Case& c : cases) {
        StrokeGestureRecognizer stroke;
        stroke.attach(&stage.window);
        std::vector<bool> altModes;
        QObject::connect(&stroke, &platform::ui::GestureRecognizer::action, [&](GestureState state) {
            if (state == S::began || state == S::changed) {
                altModes.push_back(stroke.isAltMode());
            }
        });
        QWidget* w = &stage.window;
        QTest::mousePress(w, Qt::LeftButton, c.atPress, QPoint(50, 50));
        QTest::mouseMove(w, QPoint(60, 50));
        QTest::mouseMove(w, QPoint(70, 50));
        if (c.pressShiftMidway) {
            QTest::keyPress(w, Qt::Key_Shift);
        }
        if (c.releaseShiftMidway) {
            QTest::keyRelease(w, Qt::Key_Shift);
        }
        QTest::mouseMove(w, QPoint(80, 50));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(80, 50));
        EXPECT_EQ(altModes, c.expected) << c.name;
        if (c.pressShiftMidway && !c.releaseShiftMidway) {
            QTest::keyRelease(w, Qt::Key_Shift);
        }
    }
}

} // namespace
