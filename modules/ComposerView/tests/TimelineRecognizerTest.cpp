#include "TimelineFixtures.hpp"

#include <ComposerView/DirectionalPanGestureRecognizer.hpp>
#include <ComposerView/ShortTapGestureRecognizer.hpp>
#include <ComposerView/TimelineGestureRecognizer.hpp>

#include <GestureDriving.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace composer_view_test {
namespace {

using composer_view::DirectionalPanGestureRecognizer;
using composer_view::DirectionalPanGestureRecognizerDirection;
using composer_view::ShortTapGestureRecognizer;
using composer_view::TimelineGestureRecognizer;
using composer_view::TimelineTrackOperation;
using platform::ui::GestureState;
using platform::ui::testing::ActionLog;
using platform::ui::testing::GestureStage;

// The strip of the hit tests (400 x 137): the selected layer on the top row from x 220 to 364, nodes at 220
// and 364; another layer on the row below from x 220 to 364.
class TimelineRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stage.exposed);
        tap.attach(&stage.window);
        timeline.attach(&stage.window);
        timeline.requireToFail(&tap);
        timeline.setViewModel(viewModel);
        QObject::connect(&timeline, &platform::ui::GestureRecognizer::action, &timeline, [this](GestureState state) {
            tapStateAtEvents.push_back(tap.state());
            infos.push_back(composer_view::timelineGestureRecognizerInfo(timeline));
            (void)state;
        });
    }

    model::ComposedElement selected = timelineLayer(1, 100);
    model::ComposedElement below = timelineLayer(0, 100);
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel
        = makeViewModel(timelineDocument({ selected, below }));
    GestureStage stage { QSize(400, 137) };
    ShortTapGestureRecognizer tap;
    TimelineGestureRecognizer timeline { false };
    ActionLog timelineLog { timeline };
    ActionLog tapLog { tap };
    std::vector<GestureState> tapStateAtEvents;
    std::vector<composer_view::TimelineGestureRecognizerInfo> infos;
    QTest::QTouchEventWidgetSequence touches = platform::ui::testing::touchSequence(&stage.window);
};

TEST_F(TimelineRecognizerTest, HeldFingerBeginsAfterTheTapFailsAndReportsTheDrag)
{
    struct Case {
        QPoint point;
        TimelineTrackOperation operation;
        std::int64_t nodeIndex;
        QUuid id;
    };
    const std::vector<Case> cases {
        { { 226, 20 }, TimelineTrackOperation::trim, 0, selected.id },
        { { 300, 20 }, TimelineTrackOperation::move, -1, selected.id },
        { { 226, 70 }, TimelineTrackOperation::move, -1, below.id },
    };
    for (const auto& c : cases) {
        infos.clear();
        tapStateAtEvents.clear();
        touches.press(1, c.point, &stage.window).commit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !infos.empty(); }, 5000));
        EXPECT_EQ(tapStateAtEvents.front(), GestureState::failed) << "the tap fails first";
        touches.move(1, c.point + QPoint(30, 0), &stage.window).commit();
        touches.release(1, c.point + QPoint(30, 0), &stage.window).commit();
        ASSERT_EQ(infos.size(), 3u);
        EXPECT_EQ(infos[0].state, GestureState::began);
        EXPECT_EQ(infos[1].state, GestureState::changed);
        EXPECT_EQ(infos[1].location, QPointF(c.point + QPoint(30, 0)));
        EXPECT_EQ(infos[2].state, GestureState::ended);
        EXPECT_EQ(infos[0].operation, c.operation);
        EXPECT_EQ(infos[0].nodeIndex, c.nodeIndex);
        EXPECT_EQ(infos[0].selectedComposedElementId, c.id);
        EXPECT_TRUE(std::isinf(infos[2].location.x())) << "no touch is tracked after the end";
    }
}

TEST_F(TimelineRecognizerTest, QuickTouchIsATap)
{
    touches.press(1, QPoint(300, 20), &stage.window).commit();
    touches.release(1, QPoint(300, 20), &stage.window).commit();
    EXPECT_EQ(tapLog.states, std::vector<GestureState> { GestureState::ended });
    QTest::qWait(400);
    EXPECT_TRUE(timelineLog.states.empty());
}

TEST_F(TimelineRecognizerTest, MovingMoreThanEightPointsBeforeBeganFails)
{
    touches.press(1, QPoint(300, 20), &stage.window).commit();
    touches.move(1, QPoint(300, 28), &stage.window).commit();
    EXPECT_EQ(timeline.state(), GestureState::possible);
    touches.move(1, QPoint(309, 20), &stage.window).commit();
    EXPECT_EQ(timeline.state(), GestureState::failed);
    touches.release(1, QPoint(309, 20), &stage.window).commit();
    EXPECT_TRUE(timelineLog.states.empty());
}

TEST_F(TimelineRecognizerTest, TouchOnNoLayerFailsAtOnce)
{
    touches.press(1, QPoint(20, 20), &stage.window).commit();
    EXPECT_EQ(timeline.state(), GestureState::failed);
    touches.release(1, QPoint(20, 20), &stage.window).commit();
}

TEST_F(TimelineRecognizerTest, OnePendingPulseRepeatsTheChangedEvent)
{
    EXPECT_FALSE(timeline.pulse()) << "no drag";
    touches.press(1, QPoint(300, 20), &stage.window).commit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !infos.empty(); }, 5000));
    // A second finger changes nothing.
    touches.stationary(1).press(2, QPoint(100, 100), &stage.window).commit();
    touches.stationary(1).release(2, QPoint(100, 100), &stage.window).commit();
    touches.move(1, QPoint(310, 20), &stage.window).commit();
    const auto events = infos.size();
    EXPECT_TRUE(timeline.pulse());
    EXPECT_FALSE(timeline.pulse()) << "one repeat at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return infos.size() == events + 1; }, 5000));
    EXPECT_EQ(infos.back().state, GestureState::changed);
    EXPECT_EQ(infos.back().location, QPointF(310, 20));
    EXPECT_TRUE(infos.back().pulse()) << "the next repeat may be asked for";
    touches.release(1, QPoint(310, 20), &stage.window).commit();
    QTest::qWait(150);
    EXPECT_EQ(infos.back().state, GestureState::ended) << "a pending repeat dies with the touch";
}

TEST(ShortTapGestureRecognizerTest, QuickTapRightAfterAnotherTouchIsRecognized)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    // The second release lands past the first touch's deadline and within the second's; each wait may stretch by
    // 1.2 s on a loaded machine before that stops being true.
    ShortTapGestureRecognizer tap(nullptr, std::chrono::milliseconds(3000));
    tap.attach(&stage.window);
    ActionLog log(tap);
    auto touches = platform::ui::testing::touchSequence(&stage.window);
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    touches.release(1, QPoint(50, 50), &stage.window).commit();
    QTest::qWait(1800);
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    QTest::qWait(1800);
    touches.release(1, QPoint(50, 50), &stage.window).commit();
    EXPECT_EQ(log.states, (std::vector<GestureState> { GestureState::ended, GestureState::ended }));
}

TEST(ShortTapGestureRecognizerTest, HeldTouchFails)
{
    GestureStage stage;
    ASSERT_TRUE(stage.exposed);
    ShortTapGestureRecognizer tap(nullptr, std::chrono::milliseconds(50));
    tap.attach(&stage.window);
    ActionLog log(tap);
    auto touches = platform::ui::testing::touchSequence(&stage.window);
    touches.press(1, QPoint(50, 50), &stage.window).commit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tap.state() == GestureState::failed; }, 5000));
    touches.release(1, QPoint(50, 50), &stage.window).commit();
    EXPECT_TRUE(log.states.empty());
}

TEST(DirectionalPanGestureRecognizerTest, FirstTenPointsDecide)
{
    using Direction = DirectionalPanGestureRecognizerDirection;
    struct Case {
        Direction direction;
        QPoint move;
        GestureState state;
    };
    const std::vector<Case> cases {
        { Direction::horizontal, { 10, 0 }, GestureState::began },
        { Direction::horizontal, { 9, 0 }, GestureState::possible },
        { Direction::horizontal, { 0, 10 }, GestureState::failed },
        { Direction::vertical, { 0, 10 }, GestureState::began },
        { Direction::vertical, { 12, 12 }, GestureState::failed },
        { Direction::horizontal, { 12, 12 }, GestureState::began },
    };
    for (const auto& c : cases) {
        GestureStage stage;
        ASSERT_TRUE(stage.exposed);
        DirectionalPanGestureRecognizer pan;
        pan.setDirection(c.direction);
        pan.attach(&stage.window);
        auto touches = platform::ui::testing::touchSequence(&stage.window);
        touches.press(1, QPoint(100, 100), &stage.window).commit();
        touches.move(1, QPoint(100, 100) + c.move, &stage.window).commit();
        EXPECT_EQ(pan.state(), c.state) << c.move.x() << "," << c.move.y();
        EXPECT_EQ(pan.operationId(), c.state == GestureState::possible ? 0 : 1);
        touches.release(1, QPoint(100, 100) + c.move, &stage.window).commit();
    }
}

} // namespace
} // namespace composer_view_test
