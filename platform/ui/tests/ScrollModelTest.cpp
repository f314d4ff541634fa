#include <platform/ui/ScrollModel.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ui::ManualAnimationClock;
using platform::ui::ScrollEvent;
using platform::ui::ScrollModel;
using Kind = ScrollEvent::Kind;

// A vertical list: 300 points of viewport over 2000 points of content.
class ScrollModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setViewportSize(QSizeF(200, 300));
        model.setContentSize(QSizeF(200, 2000));
        subscription = model.events().subscribe([this](const ScrollEvent& event) {
            if (event.kind != Kind::didScroll) {
                kinds.push_back(event.kind);
            }
            if (event.kind == Kind::willEndDragging && adjust) {
                *event.targetContentOffset = adjust(*event.targetContentOffset);
            }
        });
    }

    void TearDown() override { subscription.dispose(); }

    // A finger drag upwards by `distance`, released at `velocity` (content points per second).
    void flick(double distance, double velocity)
    {
        model.beginTracking(QPointF(100, 250));
        model.trackTo(QPointF(100, 250 - distance / 2), 1.0);
        model.trackTo(QPointF(100, 250 - distance), 1.1);
        model.endTracking(QPointF(0, velocity));
    }

    ManualAnimationClock clock;
    ScrollModel model;
    std::vector<Kind> kinds;
    std::function<QPointF(QPointF)> adjust;
    platform::reactive::Disposable subscription;
};

TEST_F(ScrollModelTest, AFlickCoastsToTheTargetTheOwnerChoseWithEventsInOrder)
{
    // Snap to rows of 100 points.
    adjust = [](QPointF target) { return QPointF(target.x(), std::round(target.y() / 100.0) * 100.0); };
    flick(50, 1200);
    EXPECT_TRUE(model.isDecelerating());
    clock.runUntilIdle();
    EXPECT_EQ(model.contentOffset(), QPointF(0, 600)) << "50 dragged + 1200 * 0.499 coasted = 649, snapped to its row";
    EXPECT_FALSE(model.isDecelerating());
    EXPECT_EQ(kinds,
        (std::vector<Kind> { Kind::willBeginDragging, Kind::willEndDragging, Kind::didEndDragging,
            Kind::willBeginDecelerating, Kind::didEndDecelerating }));
}

TEST_F(ScrollModelTest, TargetsStayWithinTheContentAndItsInsets)
{
    struct Case {
        const char* name;
        platform::geometry::EdgeInsets inset;
        double velocity;
        QPointF expected;
    };
    const Case cases[] = {
        { "past the end", {}, 100000, QPointF(0, 1700) },
        { "past the start", {}, -100000, QPointF(0, 0) },
        { "bottom inset", { 0, 0, 50, 0 }, 100000, QPointF(0, 1750) },
        { "negative top inset", { -40, 0, 0, 0 }, -100000, QPointF(0, 40) },
    };
    for (const Case& c : cases) {
        model.setContentInset(c.inset);
        model.setContentOffset(QPointF(0, 800), false);
        flick(20, c.velocity);
        clock.runUntilIdle();
        EXPECT_EQ(model.contentOffset(), c.expected) << c.name;
    }
}

// Each inset widens the range on its own side: the left and top ones below zero, the right and bottom ones past the
// content's far edge.
TEST_F(ScrollModelTest, EachInsetWidensItsOwnSideOfTheRange)
{
    model.setContentSize(QSizeF(1000, 2000));
    model.setContentInset(platform::geometry::EdgeInsets { 20, 10, 50, 30 });
    EXPECT_EQ(model.minimumOffset(), QPointF(-10, -20));
    EXPECT_EQ(model.maximumOffset(), QPointF(1000 - 200 + 30, 2000 - 300 + 50));
    // Content narrower than the viewport cannot scroll past its start.
    model.setContentSize(QSizeF(100, 100));
    EXPECT_EQ(model.maximumOffset(), QPointF(-10, -20));
}

TEST_F(ScrollModelTest, ATouchStopsCoastingAndATapIsNoDrag)
{
    flick(50, 3000);
    clock.advance(std::chrono::milliseconds(100));
    const QPointF caught = model.contentOffset();
    model.beginTracking(QPointF(100, 100));
    clock.runUntilIdle();
    EXPECT_EQ(model.contentOffset(), caught);
    model.endTracking();
    EXPECT_EQ(kinds.back(), Kind::willBeginDecelerating) << "no end of a deceleration that was stopped";
    EXPECT_FALSE(model.isDragging());
}

TEST_F(ScrollModelTest, AnAnimatedScrollReportsItsEnd)
{
    std::vector<QPointF> offsets;
    auto watching = model.events().subscribe([&](const ScrollEvent& event) {
        if (event.kind == Kind::didScroll) {
            offsets.push_back(event.contentOffset);
        }
    });
    model.setContentOffset(QPointF(0, 500), true);
    EXPECT_EQ(model.contentOffset(), QPointF(0, 0));
    clock.runUntilIdle();
    EXPECT_EQ(model.contentOffset(), QPointF(0, 500));
    EXPECT_GT(offsets.size(), 5U);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); }));
    EXPECT_EQ(kinds, std::vector<Kind> { Kind::didEndScrollingAnimation });
    watching.dispose();
}

} // namespace
