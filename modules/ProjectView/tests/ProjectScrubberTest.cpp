#include <ProjectView/ProjectScrubberViewController.hpp>
#include <ProjectView/ScrubberGeometry.hpp>

#include "../src/ProjectScrubberCollectionViewCell.hpp"
#include "../src/ScrubberStripView.hpp"

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace project_view {
namespace {

constexpr double screenSide = 1366;
constexpr int scrubberWidth = 802;
// At this width the cursor's left edge is at 400, so content offset -400 is tick 0.
constexpr double leftInset = 400;

class ProjectScrubberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scrubber->view()->resize(scrubberWidth, 60);
        scrubber->view()->setAttribute(Qt::WA_ShowWithoutActivating);
        scrubber->view()->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { subscription.dispose(); }

    void load(double duration, double tick)
    {
        strip()->setDuration(duration);
        scrubber->setTick(tick);
    }
    void record()
    {
        subscription = scrubber->observable()->subscribe([this](const ScrubPair& pair) { pairs.push_back(pair); });
    }

    ProjectScrubberCollectionViewController* strip() const
    {
        return scrubber->scrubberCollectionViewController().get();
    }
    platform::ui::ScrollModel& model() const { return strip()->stripView()->scrollModel(); }
    double offset() const { return model().contentOffset().x(); }
    // The content offset that puts `tick` under the cursor.
    static double offsetOf(double tick) { return tick * 1.6 - leftInset; }

    // A finger drag on the scroll model, released with `velocity` (none: held still before release).
    void drag(const std::vector<double>& xs, double velocity)
    {
        model().beginTracking(QPointF(xs.front(), 30));
        double seconds = 1;
        for (const double x : xs) {
            seconds += 0.05;
            model().trackTo(QPointF(x, 30), seconds);
        }
        model().endTracking(QPointF(velocity, 0));
    }

    std::shared_ptr<ProjectScrubberViewController> scrubber
        = std::make_shared<ProjectScrubberViewController>([] { return screenSide; });
    std::vector<ScrubPair> pairs;
    platform::reactive::Disposable subscription;
};

TEST_F(ProjectScrubberTest, TenSecondsMakeTwentyFiveCellsUnderACentredCursor)
{
    load(600, 0);
    EXPECT_EQ(strip()->cellCount(), 25);
    EXPECT_DOUBLE_EQ(strip()->contentWidth(), 960);
    EXPECT_EQ(scrubber->cursorView()->geometry(), QRect(400, 0, 2, 60));
    EXPECT_EQ(scrubber->timeLabelView()->geometry(), QRect(321, -4, 160, 44));
    EXPECT_DOUBLE_EQ(model().contentInset().left, leftInset);
    EXPECT_DOUBLE_EQ(model().contentInset().right, 2 + 960 + leftInset - 96 * 25);
    // Tick 0 under the cursor: cell 0 starts at the cursor, the cells in sight are numbered by their second.
    EXPECT_DOUBLE_EQ(offset(), -leftInset);
    std::vector<int> shown;
    for (const auto* cell : strip()->stripView()->visibleCells()) {
        EXPECT_EQ(cell->label()->text(), QString::number(cell->index()));
        EXPECT_EQ(cell->x(), 400 + 96 * cell->index());
        shown.push_back(cell->index());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TEST_F(ProjectScrubberTest, SetTickClampsShowsTheTruncatedTickAndEmitsNothing)
{
    struct Case {
        double tick;
        double placed;
        QString seconds;
        QString ticks;
    };
    load(600, 0);
    record();
    for (const auto& [tick, placed, seconds, ticks] : {
             Case { -5, 0, "0", "00" },
             Case { 700, 600, "10", "00" },
             Case { 59.9, 59.9, "0", "59" },
             Case { 125, 125, "2", "05" },
         }) {
        SCOPED_TRACE(tick);
        scrubber->setTick(tick);
        EXPECT_DOUBLE_EQ(strip()->tick(), placed);
        EXPECT_NEAR(offset(), offsetOf(placed), 1e-9);
        QTRY_COMPARE_WITH_TIMEOUT(scrubber->timeLabelView()->secondsLabel()->text(), seconds, 5000);
        EXPECT_EQ(scrubber->timeLabelView()->ticksLabel()->text(), ticks);
    }
    EXPECT_TRUE(pairs.empty());
}

TEST_F(ProjectScrubberTest, ADragReleasedWithoutMomentumEndsWithOneFalse)
{
    load(600, 0);
    record();
    // The finger moves left by 16 and 32 points: ticks 10 and 20.
    drag({ 300, 284, 268, 268 }, 0);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], (ScrubPair { 10, true }));
    EXPECT_EQ(pairs[1], (ScrubPair { 20, true }));
    // The repeat of the same position was dropped.
    EXPECT_EQ(pairs[2], (ScrubPair { 20, false }));
    EXPECT_DOUBLE_EQ(strip()->tick(), 20);
    QTRY_COMPARE_WITH_TIMEOUT(scrubber->timeLabelView()->ticksLabel()->text(), QStringLiteral("20"), 5000);
}

TEST_F(ProjectScrubberTest, AFlingReportsWhileCoastingAndEndsWithFalseWhenItStops)
{
    load(6000, 0);
    record();
    drag({ 300, 280 }, 1500);
    // No end yet at the release: deceleration follows.
    ASSERT_FALSE(pairs.empty());
    EXPECT_TRUE(pairs.back().isScrolling);
    QTRY_VERIFY_WITH_TIMEOUT(!pairs.empty() && !pairs.back().isScrolling, 10000);
    const auto ends = std::count_if(pairs.begin(), pairs.end(), [](const ScrubPair& pair) { return !pair.isScrolling; });
    EXPECT_EQ(ends, 1);
    EXPECT_GT(pairs.back().tick, 12.5);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(),
        [](const ScrubPair& a, const ScrubPair& b) { return a.tick < b.tick; }));
}

TEST_F(ProjectScrubberTest, StoppingACoastByCodeEmitsNothingMore)
{
    load(6000, 0);
    record();
    drag({ 300, 280 }, 1500);
    ASSERT_TRUE(strip()->isDecelerating());
    strip()->stopDeceleration();
    const auto count = pairs.size();
    QTest::qWait(300);
    EXPECT_FALSE(strip()->isDecelerating());
    EXPECT_EQ(pairs.size(), count);
}

TEST_F(ProjectScrubberTest, PullingPastEitherEndReportsTheEnd)
{
    struct Case {
        std::vector<double> xs;
        double tick;
    };
    for (const auto& [xs, tick] : { Case { { 300, 700, 1000 }, 0 }, Case { { 700, 100, -600 }, 600 } }) {
        SCOPED_TRACE(tick);
        pairs.clear();
        subscription.dispose();
        load(600, 300);
        record();
        drag(xs, 0);
        // Released beyond the end, the strip springs back and then ends the scrub.
        QTRY_VERIFY_WITH_TIMEOUT(!pairs.empty() && !pairs.back().isScrolling, 10000);
        EXPECT_EQ(pairs.back(), (ScrubPair { tick, false }));
    }
}

TEST_F(ProjectScrubberTest, ADurationOfZeroOnlyEverReportsTickZero)
{
    load(0, 0);
    EXPECT_EQ(strip()->cellCount(), 15);
    record();
    drag({ 300, 200, 100 }, 0);
    ASSERT_FALSE(pairs.empty());
    for (const auto& pair : pairs) {
        EXPECT_EQ(pair.tick, 0);
    }
}

TEST_F(ProjectScrubberTest, TheMouseDragsAndTheWheelScrubs)
{
    load(600, 0);
    record();
    QWidget* stripView = strip()->stripView();
    platform::ui::testing::mouseDrag(stripView, QPoint(500, 30), QPoint(340, 30), Qt::LeftButton, 8);
    QTRY_VERIFY_WITH_TIMEOUT(!pairs.empty() && !pairs.back().isScrolling, 10000);
    // The dragged 160 points (100 ticks) less the few the drag needs to be recognised; a fling may carry
    // it further.
    EXPECT_GE(pairs.back().tick, 80.0);

    for (const Qt::KeyboardModifiers modifiers : { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
        pairs.clear();
        scrubber->setTick(300);
        // One notch back: 48 points, 30 ticks.
        QWheelEvent wheel(QPointF(400, 30), stripView->mapToGlobal(QPointF(400, 30)), QPoint(),
            modifiers == Qt::ShiftModifier ? QPoint(120, 0) : QPoint(0, 120), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(stripView, &wheel);
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(pairs[0], (ScrubPair { 270, true }));
        QTRY_COMPARE_WITH_TIMEOUT(pairs.size(), 2u, 5000);
        EXPECT_EQ(pairs[1], (ScrubPair { 270, false }));
    }
}

TEST_F(ProjectScrubberTest, TwoSubscribersShareThePairs)
{
    load(600, 0);
    std::vector<ScrubPair> second;
    record();
    auto other = scrubber->observable()->subscribe([&second](const ScrubPair& pair) { second.push_back(pair); });
    drag({ 300, 284 }, 0);
    other.dispose();
    EXPECT_EQ(pairs, second);
    EXPECT_EQ(pairs.size(), 2u);
}

TEST_F(ProjectScrubberTest, WithoutSubscribersTheLastSetTickComesBackOnTheNextLayout)
{
    load(600, 120);
    drag({ 300, 200 }, 0);
    EXPECT_DOUBLE_EQ(strip()->tick(), 120);
    EXPECT_NEAR(offset(), offsetOf(120) + 100, 1e-9);
    scrubber->view()->resize(1002, 60);
    QCoreApplication::processEvents();
    EXPECT_NEAR(offset(), 120 * 1.6 - 500, 1e-9);
}

TEST_F(ProjectScrubberTest, AResizeKeepsTheTickUnderTheCursorAndAnUnchangedWidthKeepsTheOffset)
{
    load(600, 0);
    record();
    model().beginTracking(QPointF(300, 30));
    model().trackTo(QPointF(240, 30), 1.0);
    const double dragged = offset();
    // A layout pass mid-drag with the same width leaves the offset alone.
    scrubber->view()->resize(scrubberWidth, 70);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(offset(), dragged);
    model().endTracking(QPointF());
    const double tick = strip()->tick();
    EXPECT_DOUBLE_EQ(tick, 37.5);
    for (const int width : { 1366, 600, scrubberWidth }) {
        SCOPED_TRACE(width);
        scrubber->view()->resize(width, 60);
        QCoreApplication::processEvents();
        EXPECT_NEAR(scrubber_geometry::tickAt(offset(), model().contentInset().left, 600), tick, 1e-9);
    }
}

TEST_F(ProjectScrubberTest, Screenshots)
{
    std::vector<std::shared_ptr<ProjectScrubberViewController>> keep;
    platform::ui::testing::writeScreenshots(
        "ProjectView-scrubber",
        [&keep](QWidget& window) -> QWidget* {
            auto shown = std::make_shared<ProjectScrubberViewController>([] { return screenSide; });
            // The project screen shows the scrubber in a translucent grey band over its dark canvas.
            auto* band = new QWidget(&window);
            band->setGeometry(0, 20, window.width(), 60);
            band->setAutoFillBackground(true);
            QPalette palette = band->palette();
            palette.setColor(QPalette::Window, QColor(28, 28, 30));
            band->setPalette(palette);
            shown->view()->setParent(&window);
            shown->view()->setGeometry(0, 20, window.width(), 60);
            shown->scrubberCollectionViewController()->setDuration(600);
            shown->setTick(155);
            keep.push_back(shown);
            return shown->view();
        },
        QSize(600, 90),
        [&keep](const QImage& image, platform::ui::Appearance) {
            using platform::ui::testing::placedInWindow;
            const ProjectScrubberViewController& shown = *keep.back();
            // A red cursor two points wide down the middle of the band.
            const QRect cursor = placedInWindow(*shown.cursorView());
            EXPECT_EQ(cursor, QRect(299, 20, 2, 60));
            EXPECT_EQ(image.pixelColor(cursor.center()), QColor(Qt::red));
            // Tick 155 under it: 1.6 points a tick, so each second's cell starts 248 points before the cursor plus
            // 96 points a second, numbered by its second.
            std::vector<int> seen;
            for (const auto* cell : shown.scrubberCollectionViewController()->stripView()->visibleCells()) {
                EXPECT_EQ(cell->label()->text(), QString::number(cell->index()));
                EXPECT_EQ(placedInWindow(*cell).left(), 299 - 248 + 96 * cell->index()) << cell->index();
                seen.push_back(cell->index());
            }
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
        });
}

} // namespace
} // namespace project_view
