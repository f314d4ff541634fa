#include <ComposerView/TouchGestureRecognizer.hpp>

#include <GestureDriving.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using composer_view::TouchEvent;
using composer_view::TouchEventGesture;
using composer_view::TouchEventType;
using composer_view::TouchGestureRecognizer;
using platform::ui::GestureState;
using platform::ui::testing::GestureStage;

// The promotions of waiting fingers, run when a test says 0.15 s have passed.
struct FakeClock {
    std::vector<std::function<void()>> due;
    TouchGestureRecognizer::Scheduler scheduler()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            EXPECT_EQ(delay, std::chrono::milliseconds(150));
            due.push_back(std::move(work));
        };
    }
    void pass()
    {
        for (auto& work : std::exchange(due, {})) {
            work();
        }
    }
};

struct Recorded {
    TouchEventType type;
    std::size_t count;
    bool touchSetChanged;
    std::optional<TouchEventGesture> gesture;
    bool operator==(const Recorded&) const = default;
};

std::vector<Recorded> summary(const std::vector<TouchEvent>& events)
{
    std::vector<Recorded> out;
    for (const TouchEvent& event : events) {
        out.push_back({ event.type, event.locations.size(), event.touchSetChanged, event.gesture });
    }
    return out;
}

constexpr auto tap = TouchEventGesture::tap;

class TouchGestureRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stage.exposed);
        recognizer.attach(&stage.window);
        QObject::connect(
            &recognizer, &platform::ui::GestureRecognizer::action, &recognizer, [this](GestureState state) {
                states.push_back(state);
                for (TouchEvent& event : recognizer.takeTouchEvents()) {
                    events.push_back(std::move(event));
                }
            });
    }

    GestureStage stage;
    FakeClock clock;
    TouchGestureRecognizer recognizer { nullptr, clock.scheduler() };
    std::vector<GestureState> states;
    std::vector<TouchEvent> events;
    QTest::QTouchEventWidgetSequence touches = platform::ui::testing::touchSequence(&stage.window);
};

TEST_F(TouchGestureRecognizerTest, OneFingerDownMoveUp)
{
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    touches.move(1, QPoint(60, 50), &stage.window).commit();
    touches.move(1, QPoint(70, 55), &stage.window).commit();
    touches.release(1, QPoint(70, 55), &stage.window).commit();
    EXPECT_EQ(summary(events),
        (std::vector<Recorded> { { TouchEventType::began, 1, true, {} }, { TouchEventType::moved, 1, false, {} },
            { TouchEventType::moved, 1, false, {} }, { TouchEventType::ended, 0, true, {} } }));
    EXPECT_EQ(states,
        (std::vector<GestureState> {
            GestureState::began, GestureState::changed, GestureState::changed, GestureState::ended }));
    ASSERT_EQ(events.size(), 4U);
    EXPECT_EQ(events[2].locations.front(), QPointF(70, 55));
    EXPECT_GE(events[3].timestamp, events[0].timestamp);
}

TEST_F(TouchGestureRecognizerTest, ExtraFingerTapsOrJoins)
{
    struct Case {
        const char* name;
        bool holdPastDelay;
        std::vector<Recorded> expected;
    };
    const Case cases[] = {
        { "quick lift is a tap", false,
            { { TouchEventType::began, 1, true, {} }, { TouchEventType::ended, 1, true, tap } } },
        { "held finger joins", true,
            { { TouchEventType::began, 1, true, {} }, { TouchEventType::began, 2, true, {} },
                { TouchEventType::ended, 1, true, {} } } },
    };
    for (const Case& c : cases) {
        events.clear();
        touches.press(1, QPoint(50, 50), &stage.window).commit();
        touches.stationary(1).press(2, QPoint(150, 50), &stage.window).commit();
        EXPECT_EQ(events.size(), 1U) << c.name << ": nothing recorded while the finger waits";
        if (c.holdPastDelay) {
            clock.pass();
        }
        touches.stationary(1).release(2, QPoint(150, 50), &stage.window).commit();
        clock.pass();
        EXPECT_EQ(summary(events), c.expected) << c.name;
        EXPECT_EQ(recognizer.state(), GestureState::changed) << c.name;
        EXPECT_EQ(events.back().locations, std::vector<QPointF> { QPointF(50, 50) }) << c.name;
        touches.release(1, QPoint(50, 50), &stage.window).commit();
        platform::async::MainQueue::drain();
    }
}

TEST_F(TouchGestureRecognizerTest, TwoFingersInOneCallbackJoinAtOnce)
{
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    touches.stationary(1).press(2, QPoint(100, 50), &stage.window).press(3, QPoint(150, 50), &stage.window).commit();
    EXPECT_EQ(summary(events),
        (std::vector<Recorded> { { TouchEventType::began, 1, true, {} }, { TouchEventType::began, 3, true, {} } }));
    EXPECT_TRUE(clock.due.empty());
    // Fingers left down would still be down for the next test in this process.
    touches.release(1, QPoint(50, 50), &stage.window)
        .release(2, QPoint(100, 50), &stage.window)
        .release(3, QPoint(150, 50), &stage.window)
        .commit();
}

TEST_F(TouchGestureRecognizerTest, WaitingFingerMovesAloneOrIsDroppedWithTheGesture)
{
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    touches.stationary(1).press(2, QPoint(150, 50), &stage.window).commit();
    touches.stationary(1).move(2, QPoint(160, 60), &stage.window).commit();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(summary({ events[1] }), (std::vector<Recorded> { { TouchEventType::moved, 1, false, {} } }));
    EXPECT_EQ(events[1].locations.front(), QPointF(50, 50));

    // The first finger lifts while the second waits: the gesture ends and its reset forgets the waiting one.
    touches.release(1, QPoint(50, 50), &stage.window).stationary(2).commit();
    EXPECT_EQ(summary({ events.back() }), (std::vector<Recorded> { { TouchEventType::ended, 0, true, {} } }));
    EXPECT_EQ(states.back(), GestureState::ended);
    touches.release(2, QPoint(160, 60), &stage.window).commit();
    platform::async::MainQueue::drain();
    const std::size_t before = events.size();
    clock.pass();
    EXPECT_EQ(events.size(), before);
    EXPECT_TRUE(recognizer.takeTouchEvents().empty());
}

TEST_F(TouchGestureRecognizerTest, ShiftTapDuringAGestureRecordsAnExtraTap)
{
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    recognizer.recordExtraTap(events.front().timestamp + 0.1);
    EXPECT_EQ(summary({ events.back() }), (std::vector<Recorded> { { TouchEventType::ended, 1, true, tap } }));
    touches.release(1, QPoint(50, 50), &stage.window).commit();
}

TEST_F(TouchGestureRecognizerTest, CancelEndsTheGestureAndAWaitingFingerCountsAsATap)
{
    struct Case {
        const char* name;
        bool secondFingerWaiting;
        Recorded expected;
    };
    const Case cases[] = {
        { "one finger", false, { TouchEventType::cancelled, 0, true, {} } },
        { "a finger waiting", true, { TouchEventType::cancelled, 0, true, tap } },
    };
    for (const Case& c : cases) {
        events.clear();
        states.clear();
        touches.press(1, QPoint(50, 50), &stage.window).commit();
        if (c.secondFingerWaiting) {
            touches.stationary(1).press(2, QPoint(150, 50), &stage.window).commit();
        }
        QTouchEvent cancel(QEvent::TouchCancel, platform::ui::testing::touchScreen());
        QApplication::sendEvent(&stage.window, &cancel);
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(summary({ events.back() }), std::vector<Recorded> { c.expected }) << c.name;
        EXPECT_EQ(states.back(), GestureState::cancelled) << c.name;
        touches = platform::ui::testing::touchSequence(&stage.window);
        platform::async::MainQueue::drain();
        clock.pass();
        EXPECT_TRUE(recognizer.takeTouchEvents().empty()) << c.name << ": the waiting finger is forgotten";
    }
}

} // namespace
