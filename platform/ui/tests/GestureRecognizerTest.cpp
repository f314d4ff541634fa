#include <platform/async/MainQueue.hpp>
#include <platform/ui/LongPressGestureRecognizer.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/PinchGestureRecognizer.hpp>
#include <platform/ui/SwipeGestureRecognizer.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include "support/GestureDriving.hpp"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabletEvent>

#include <chrono>

namespace {

using namespace platform::ui;
using platform::ui::testing::ActionLog;
using platform::ui::testing::GestureStage;
using S = GestureState;
using States = std::vector<GestureState>;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(20));
}

// A single tap that waits for a double tap (taps at most `doubleTapInterval` ms apart) to fail, on one stage.
struct SingleAndDoubleTap {
    explicit SingleAndDoubleTap(int doubleTapInterval)
    {
        twice.setNumberOfTapsRequired(2);
        twice.setMaximumTapInterval(doubleTapInterval);
        single.requireToFail(&twice);
        single.attach(&stage.window);
        twice.attach(&stage.window);
    }

    GestureStage stage;
    TapGestureRecognizer single;
    TapGestureRecognizer twice;
    ActionLog singleLog { single };
    ActionLog twiceLog { twice };
};

// A pinch on a stage, with the scale and location it reported last.
struct PinchStage {
    PinchStage()
    {
        pinch.attach(&stage.window);
        QObject::connect(&pinch, &GestureRecognizer::action, &pinch, [this](GestureState) {
            scale = pinch.scale();
            location = pinch.location(&stage.window);
        });
    }

    GestureStage stage;
    PinchGestureRecognizer pinch;
    ActionLog log { pinch };
    double scale = 0.0;
    QPointF location;
};

TEST(TapRecognizers, ADoubleTapWinsOverTheSingleTapThatWaitsForItToFail)
{
    // Far longer than the test takes, so that the second tap always comes in time.
    SingleAndDoubleTap taps(60000);
    ASSERT_TRUE(taps.stage.exposed);

    QTest::mouseClick(&taps.stage.window, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(taps.singleLog.states, States {}) << "the single tap must wait for the double tap to fail";
    QTest::mouseClick(&taps.stage.window, Qt::LeftButton, {}, QPoint(102, 101));
    EXPECT_EQ(taps.twiceLog.states, States { S::ended });
    EXPECT_EQ(taps.singleLog.states, States {});
    EXPECT_EQ(taps.single.state(), S::possible) << "both are reset for the next gesture";
    EXPECT_EQ(taps.twice.state(), S::possible);
}

TEST(TapRecognizers, TheActionSeesTheRecognizedStateAlsoWhenTheRecognitionEndsTheSequence)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    TapGestureRecognizer tap;
    PanGestureRecognizer pan;
    tap.attach(&stage.window);
    pan.attach(&stage.window);
    std::vector<GestureState> seen;
    QObject::connect(&tap, &GestureRecognizer::action, [&](GestureState) { seen.push_back(tap.state()); });
    // The tap's recognition makes the waiting pan fail, which leaves nothing of the sequence under way.
    QTest::mouseClick(&stage.window, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(seen, States { S::ended });
}

// The pan (attached first) fails at the release before the tap has seen it: the sequence must stay open until
// every recognizer of it has had the release.
TEST(TapRecognizers, ATapIsRecognizedWhenARecognizerAheadOfItFailsAtTheRelease)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    PanGestureRecognizer pan;
    TapGestureRecognizer tap;
    pan.attach(&stage.window);
    tap.attach(&stage.window);
    ActionLog log(tap);
    const std::vector<std::pair<const char*, std::function<void()>>> taps {
        { "mouse", [&] { QTest::mouseClick(&stage.window, Qt::LeftButton, {}, QPoint(40, 40)); } },
        { "finger",
            [&] {
                QTest::touchEvent(&stage.window, platform::ui::testing::touchScreen())
                    .press(1, QPoint(40, 40), &stage.window);
                QTest::touchEvent(&stage.window, platform::ui::testing::touchScreen())
                    .release(1, QPoint(40, 40), &stage.window);
            } },
    };
    for (const auto& [device, tapOnce] : taps) {
        log.states.clear();
        tapOnce();
        EXPECT_EQ(log.states, States { S::ended }) << device;
        EXPECT_EQ(pan.state(), S::possible) << device;
    }
}

TEST(TapRecognizers, ASingleTapIsRecognizedOnceTheDoubleTapTimesOut)
{
    SingleAndDoubleTap taps(30);
    ASSERT_TRUE(taps.stage.exposed);

    QTest::mouseClick(&taps.stage.window, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(waitFor([&] { return !taps.singleLog.states.empty(); }));
    EXPECT_EQ(taps.singleLog.states, States { S::ended });
    EXPECT_EQ(taps.twiceLog.states, States {});
}

TEST(TapRecognizers, TouchesThatMoveOrAreTooManyAreNoTap)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    TapGestureRecognizer tap;
    tap.attach(&stage.window);
    ActionLog log(tap);

    platform::ui::testing::touchDrag(&stage.window, 1, QPoint(50, 50), QPoint(80, 50));
    QTest::touchEvent(&stage.window, platform::ui::testing::touchScreen())
        .press(1, QPoint(50, 50), &stage.window)
        .press(2, QPoint(90, 50), &stage.window);
    QTest::touchEvent(&stage.window, platform::ui::testing::touchScreen())
        .release(1, QPoint(50, 50), &stage.window)
        .release(2, QPoint(90, 50), &stage.window);
    EXPECT_EQ(log.states, States {});
    QTest::touchEvent(&stage.window, platform::ui::testing::touchScreen()).press(1, QPoint(50, 50), &stage.window);
    QTest::touchEvent(&stage.window, platform::ui::testing::touchScreen()).release(1, QPoint(53, 52), &stage.window);
    EXPECT_EQ(log.states, States { S::ended });
}

TEST(TapRecognizers, ASingleTapThatWaitedForTheDoubleTapLetsTheNextTapThrough)
{
    SingleAndDoubleTap taps(30);
    ASSERT_TRUE(taps.stage.exposed);

    QTest::mouseClick(&taps.stage.window, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(waitFor([&] { return taps.singleLog.states.size() == 1; }));
    QTest::mouseClick(&taps.stage.window, Qt::LeftButton, {}, QPoint(102, 101));
    ASSERT_TRUE(waitFor([&] { return taps.singleLog.states.size() == 2; }))
        << "the timed-out double tap closed the gesture";
}

TEST(PanRecognizer, ReportsTheTranslationOfAMouseDragAndTheMiddleButtonPansToo)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::MiddleButton }) {
        PanGestureRecognizer pan;
        pan.attach(&stage.window);
        ActionLog log(pan);
        QPointF translation;
        QObject::connect(
            &pan, &GestureRecognizer::action, [&](GestureState) { translation = pan.translation(&stage.window); });
        platform::ui::testing::mouseDrag(&stage.window, QPoint(20, 20), QPoint(120, 60), button);
        ASSERT_GE(log.states.size(), 3U) << button;
        EXPECT_EQ(log.states.front(), S::began);
        EXPECT_EQ(log.states.back(), S::ended);
        EXPECT_EQ(translation, QPointF(100, 40)) << button;
    }
}

TEST(PanRecognizer, AVetoOrASmallMovementLeavesItFailed)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    struct Case {
        const char* name;
        bool veto;
        QPoint to;
    };
    for (const Case& c :
        { Case { "vetoed", true, QPoint(150, 150) }, Case { "below hysteresis", false, QPoint(55, 55) } }) {
        PanGestureRecognizer pan;
        pan.attach(&stage.window);
        if (c.veto) {
            pan.setShouldBegin([](GestureRecognizer&) { return false; });
        }
        ActionLog log(pan);
        QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(&stage.window, c.to);
        const S lastState = pan.state();
        QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, c.to);
        EXPECT_EQ(log.states, States {}) << c.name;
        EXPECT_EQ(lastState, c.veto ? S::failed : S::possible) << c.name;
    }
}

TEST(Exclusion, APanMakesATapOfTheSameTouchesFailUnlessTheyMayRecognizeTogether)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    for (const bool together : { false, true }) {
        PanGestureRecognizer pan;
        LongPressGestureRecognizer press;
        press.setMinimumPressDuration(0);
        press.setAllowableMovement(1000);
        pan.attach(&stage.window);
        press.attach(&stage.window);
        if (together) {
            pan.setShouldRecognizeSimultaneously([](GestureRecognizer&, GestureRecognizer&) { return true; });
        }
        ActionLog panLog(pan);
        ActionLog pressLog(press);
        QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(50, 50));
        ASSERT_TRUE(waitFor([&] { return !pressLog.states.empty(); }));
        QTest::mouseMove(&stage.window, QPoint(100, 50));
        QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, QPoint(100, 50));
        EXPECT_EQ(pressLog.states.front(), S::began);
        if (together) {
            EXPECT_EQ(panLog.states, (States { S::began, S::ended }));
        } else {
            EXPECT_EQ(panLog.states, States {}) << "the long press began first and holds the touches";
        }
    }
}

TEST(TouchDelivery, ARecognizedPanCancelsTheButtonsPressButAFailedOneLetsItClick)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    QPushButton button("Tap", &stage.window);
    button.setGeometry(40, 40, 120, 40);
    button.show();
    PanGestureRecognizer pan;
    pan.attach(&stage.window);
    QSignalSpy clicks(&button, &QPushButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&button, QPoint(60, 12));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 12));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button.isDown());

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

// A view that lists the mouse events it receives.
class EventListView : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<QEvent::Type> received;

protected:
    void mousePressEvent(QMouseEvent*) override { received.push_back(QEvent::MouseButtonPress); }
    void mouseMoveEvent(QMouseEvent*) override { received.push_back(QEvent::MouseMove); }
    void mouseReleaseEvent(QMouseEvent*) override { received.push_back(QEvent::MouseButtonRelease); }
};

TEST(TouchDelivery, DelayedTouchesReachTheViewOnlyOnceTheRecognizerHasFailed)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    EventListView view(&stage.window);
    view.setGeometry(0, 0, 300, 200);
    view.show();
    TapGestureRecognizer tap;
    tap.setDelaysTouchesBegan(true);
    tap.attach(&view);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(view.received.empty());
    QTest::mouseMove(&view, QPoint(80, 10));
    EXPECT_EQ(tap.state(), S::failed);
    EXPECT_EQ(view.received, (std::vector<QEvent::Type> { QEvent::MouseButtonPress, QEvent::MouseMove }));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(view.received.back(), QEvent::MouseButtonRelease);

    view.received.clear();
    ActionLog log(tap);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log.states, States { S::ended });
    EXPECT_TRUE(view.received.empty()) << "a recognized tap keeps the held-back press from the view";
}

TEST(PinchRecognizer, TwoSpreadingFingersScaleByTheRatioOfTheirDistances)
{
    PinchStage pinching;
    ASSERT_TRUE(pinching.stage.exposed);
    QWidget& window = pinching.stage.window;
    auto* screen = platform::ui::testing::touchScreen();
    QTest::touchEvent(&window, screen).press(1, QPoint(150, 100), &window).press(2, QPoint(250, 100), &window);
    QTest::touchEvent(&window, screen).move(1, QPoint(125, 100), &window).move(2, QPoint(275, 100), &window);
    QTest::touchEvent(&window, screen).move(1, QPoint(100, 100), &window).move(2, QPoint(300, 100), &window);
    EXPECT_DOUBLE_EQ(pinching.scale, 2.0);
    EXPECT_EQ(pinching.location, QPointF(200, 100));
    QTest::touchEvent(&window, screen).release(1, QPoint(100, 100), &window).release(2, QPoint(300, 100), &window);
    EXPECT_EQ(pinching.log.states, (States { S::began, S::changed, S::ended }));
}

TEST(PinchRecognizer, CtrlWithTheWheelPinchesAtThePointerAndEndsAfterAPause)
{
    PinchStage pinching;
    ASSERT_TRUE(pinching.stage.exposed);
    QWidget& window = pinching.stage.window;
    platform::ui::testing::ctrlWheel(&window, QPoint(120, 80), 1);
    platform::ui::testing::ctrlWheel(&window, QPoint(120, 80), 1);
    EXPECT_EQ(pinching.log.states, (States { S::began, S::changed }));
    EXPECT_DOUBLE_EQ(pinching.scale, 1.44);
    EXPECT_EQ(pinching.location, QPointF(120, 80));
    ASSERT_TRUE(waitFor([&] { return pinching.log.states.size() == 3; }));
    EXPECT_EQ(pinching.log.states.back(), S::ended);
    EXPECT_EQ(pinching.pinch.state(), S::possible);
}

TEST(PinchRecognizer, FollowsATrackpadsZoomGesture)
{
    PinchStage pinching;
    ASSERT_TRUE(pinching.stage.exposed);
    QWidget& window = pinching.stage.window;
    const QPointingDevice* pad = QPointingDevice::primaryPointingDevice();
    const QPointF at(100, 60);
    const auto send = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, pad, 2, at, at, window.mapToGlobal(at), value, QPointF());
        QApplication::sendEvent(&window, &event);
    };
    send(Qt::BeginNativeGesture, 0.0);
    send(Qt::ZoomNativeGesture, 0.5);
    send(Qt::ZoomNativeGesture, -0.2);
    EXPECT_DOUBLE_EQ(pinching.pinch.scale(), 1.5 * 0.8);
    send(Qt::EndNativeGesture, 0.0);
    EXPECT_EQ(pinching.log.states, (States { S::began, S::changed, S::ended }));
    EXPECT_EQ(pinching.pinch.state(), S::possible);
}

TEST(LongPressRecognizer, BeginsAfterTheHoldAndFailsWhenTheFingerWanders)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    LongPressGestureRecognizer press;
    press.setMinimumPressDuration(20);
    press.attach(&stage.window);
    ActionLog log(press);

    QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_TRUE(waitFor([&] { return !log.states.empty(); }));
    QTest::mouseMove(&stage.window, QPoint(90, 60));
    QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, QPoint(90, 60));
    EXPECT_EQ(log.states, (States { S::began, S::changed, S::ended }));

    log.states.clear();
    press.setMinimumPressDuration(60000);
    QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(60, 60));
    QTest::mouseMove(&stage.window, QPoint(90, 60));
    EXPECT_EQ(press.state(), S::failed);
    QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, QPoint(90, 60));
    EXPECT_EQ(log.states, States {});
}

TEST(LongPressRecognizer, ACtrlClickBeginsAtOnce)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    LongPressGestureRecognizer press;
    press.setMinimumPressDuration(60000);
    press.attach(&stage.window);
    ActionLog log(press);

    QTest::mousePress(&stage.window, Qt::LeftButton, Qt::ControlModifier, QPoint(60, 60));
    EXPECT_EQ(log.states, States { S::began }) << "no hold needed";
    QTest::mouseRelease(&stage.window, Qt::LeftButton, Qt::ControlModifier, QPoint(60, 60));
    EXPECT_EQ(log.states, (States { S::began, S::ended }));

    log.states.clear();
    QTest::mouseClick(&stage.window, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 60));
    EXPECT_EQ(log.states, States {}) << "other modifiers still wait";
}

TEST(SwipeRecognizer, RecognizesOnlyThePermittedDirection)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    struct Case {
        QPoint to;
        States expected;
    };
    const Case cases[] = {
        { QPoint(180, 105), States { S::ended } },
        { QPoint(20, 100), States {} },
        { QPoint(100, 200), States {} },
    };
    for (const Case& c : cases) {
        SwipeGestureRecognizer swipe;
        swipe.setDirection(SwipeGestureRecognizer::right);
        swipe.attach(&stage.window);
        ActionLog log(swipe);
        platform::ui::testing::touchDrag(&stage.window, 1, QPoint(100, 100), c.to);
        EXPECT_EQ(log.states, c.expected) << c.to.x() << "," << c.to.y();
    }
}

TEST(Recognizers, DisablingCancelsAGestureUnderWay)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    PanGestureRecognizer pan;
    pan.attach(&stage.window);
    ActionLog log(pan);
    QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&stage.window, QPoint(60, 10));
    pan.setEnabled(false);
    QTest::mouseMove(&stage.window, QPoint(90, 10));
    QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(log.states, (States { S::began, S::cancelled }));
}

TEST(Recognizers, EscapeCancelsAPanOrALongPressUnderWayAndTheRestOfTheDragReachesNeither)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    PanGestureRecognizer pan;
    pan.attach(&stage.window);
    ActionLog panLog(pan);
    QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&stage.window, QPoint(60, 10));
    QTest::keyClick(&stage.window, Qt::Key_Escape);
    QTest::mouseMove(&stage.window, QPoint(90, 10));
    QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(panLog.states, (States { S::began, S::cancelled }));
    pan.detach();

    LongPressGestureRecognizer press;
    press.setMinimumPressDuration(20);
    press.attach(&stage.window);
    ActionLog pressLog(press);
    QTest::mousePress(&stage.window, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_TRUE(waitFor([&] { return !pressLog.states.empty(); }));
    QTest::keyClick(&stage.window, Qt::Key_Escape);
    QTest::mouseRelease(&stage.window, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(pressLog.states, (States { S::began, S::cancelled }));

    // With nothing under way Escape is an ordinary key.
    QTest::keyClick(&stage.window, Qt::Key_Escape);
    EXPECT_EQ(pressLog.states.size(), 2U);
}

TEST(Recognizers, APenTouchCarriesItsPressureAndOtherTouchesFullForce)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    PanGestureRecognizer pan;
    pan.attach(&stage.window);
    std::vector<double> forces;
    QObject::connect(&pan, &GestureRecognizer::action, [&](GestureState) {
        if (!pan.touches().empty()) {
            forces.push_back(pan.touches().front().force);
        }
    });
    const struct {
        QInputDevice::Capabilities capabilities;
        double expected;
    } pens[] = {
        { QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 0.25 },
        { QInputDevice::Capability::Position, 1.0 },
    };
    for (const auto& pen : pens) {
        forces.clear();
        const QPointingDevice device(QStringLiteral("test pen"), 4243, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen, pen.capabilities, 1, 3);
        QWidget* w = &stage.window;
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QTabletEvent event(
                type, &device, at, w->mapToGlobal(at), 0.25, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, buttons);
            QApplication::sendEvent(w, &event);
        };
        send(QEvent::TabletPress, QPointF(30, 30), Qt::LeftButton);
        send(QEvent::TabletMove, QPointF(60, 30), Qt::LeftButton);
        send(QEvent::TabletMove, QPointF(90, 30), Qt::LeftButton);
        send(QEvent::TabletRelease, QPointF(90, 30), Qt::NoButton);
        ASSERT_FALSE(forces.empty());
        EXPECT_EQ(forces.front(), pen.expected);
    }
    forces.clear();
    platform::ui::testing::mouseDrag(&stage.window, QPoint(20, 20), QPoint(120, 60), Qt::LeftButton);
    ASSERT_FALSE(forces.empty());
    EXPECT_EQ(forces.front(), 1.0);
}

} // namespace
