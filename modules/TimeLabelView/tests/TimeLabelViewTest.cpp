#include <TimeLabelView/TimeLabelView.hpp>

#include <AppearanceScreenshots.hpp>
#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <platform/ui/NamedAssets.hpp>

namespace {

using time_label_view::TimeLabelView;

TEST(TimeLabelView, ShowsSecondsAndTwoDigitTicks)
{
    struct Case {
        int tick;
        const char* seconds;
        const char* ticks;
    };
    const Case cases[] = {
        { 0, "0", "00" },
        { 7, "0", "07" },
        { 59, "0", "59" },
        { 60, "1", "00" },
        { 3661, "61", "01" },
    };
    for (const Case& c : cases) {
        TimeLabelView shownAtOnce(std::nullopt, c.tick);
        EXPECT_EQ(shownAtOnce.secondsLabel()->text(), c.seconds) << c.tick;
        EXPECT_EQ(shownAtOnce.ticksLabel()->text(), c.ticks) << c.tick;

        TimeLabelView set(QColor(Qt::red), 1);
        set.setTick(c.tick);
        platform::async::MainQueue::drain();
        EXPECT_EQ(set.secondsLabel()->text(), c.seconds) << c.tick;
        EXPECT_EQ(set.ticksLabel()->text(), c.ticks) << c.tick;
    }
}

TEST(TimeLabelView, ANegativeTickChangesNothing)
{
    TimeLabelView view(std::nullopt, 125);
    view.setTick(-5);
    platform::async::MainQueue::drain();
    EXPECT_EQ(view.tick(), 125);
    EXPECT_EQ(view.secondsLabel()->text(), "2");
    EXPECT_EQ(view.ticksLabel()->text(), "05");
}

TEST(TimeLabelView, SeveralTicksInOnePassUpdateTheLabelsOnceWithTheLast)
{
    TimeLabelView view(std::nullopt, 0);
    QSignalSpy updates(&view, &TimeLabelView::labelsUpdated);
    view.setTick(61);
    view.setTick(62);
    view.setTick(150);
    EXPECT_EQ(view.secondsLabel()->text(), "0") << "the update waits for the main queue";
    platform::async::MainQueue::drain();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(view.secondsLabel()->text(), "2");
    EXPECT_EQ(view.ticksLabel()->text(), "30");

    view.setTick(150);
    platform::async::MainQueue::drain();
    EXPECT_EQ(updates.count(), 1) << "the same tick schedules nothing";
}

TEST(TimeLabelView, UsesTheStandardLabelColourUnlessGivenOne)
{
    const TimeLabelView standard(std::nullopt, 0);
    const TimeLabelView red(QColor(Qt::red), 0);
    EXPECT_EQ(red.secondsLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(standard.ticksLabel()->palette().color(QPalette::WindowText),
        platform::ui::namedColor(QStringLiteral("standardLabel")).value());
}

TEST(TimeLabelView, Screenshot)
{
    const auto images = platform::ui::testing::writeScreenshots(
        QStringLiteral("TimeLabelView"),
        [](QWidget& window) {
            auto* view = new TimeLabelView(std::nullopt, 3661, &window);
            view->setGeometry(10, 5, 100, 30);
            return view;
        },
        QSize(120, 40));
    // The standard label colour stands out from the background in both appearances.
    for (const QImage& image : { images.first, images.second }) {
        const QColor background = image.pixelColor(2, 2);
        bool inked = false;
        for (int x = 10; x < 110 && !inked; ++x) {
            for (int y = 5; y < 35 && !inked; ++y) {
                const QColor pixel = image.pixelColor(x, y);
                inked = std::abs(pixel.lightness() - background.lightness()) > 128;
            }
        }
        EXPECT_TRUE(inked);
    }
}

} // namespace
