#include "PromiseOutcome.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/ExportVideoToolbarViewController.hpp>

#include <AppearanceScreenshots.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace record {
namespace {

using namespace std::chrono_literals;
using platform::async::Promise;
using platform::reactive::Unit;
using platform::reactive::VirtualTimeScheduler;
using testing::codeOf;
using testing::settleQueuedWork;
using testing::watch;

TEST(CountdownViewTest, TheNumberLabelChangesOnlyWithWhatItShows)
{
    CountdownView view;
    EXPECT_EQ(view.messageLabel()->text(), "Recording in:");
    EXPECT_FALSE(view.value().has_value());
    view.setValue(std::nullopt);
    EXPECT_TRUE(view.valueLabel()->text().isEmpty());
    view.setValue(5);
    EXPECT_EQ(view.valueLabel()->text(), "5");
    // The same number again leaves the label alone.
    view.valueLabel()->setText("marked");
    view.setValue(5);
    EXPECT_EQ(view.valueLabel()->text(), "marked");
    view.setValue(4);
    EXPECT_EQ(view.valueLabel()->text(), "4");
    view.setValue(std::nullopt);
    EXPECT_TRUE(view.valueLabel()->text().isEmpty());
}

class CountdownToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolbar->view()->resize(375, 60);
        toolbar->view()->setAttribute(Qt::WA_ShowWithoutActivating);
        toolbar->view()->show();
        QCoreApplication::processEvents();
    }

    // Shows `seconds` the way the record managers do and starts the count.
    std::shared_ptr<testing::Outcome> start(int seconds, std::optional<int> shown, bool showsStopButton)
    {
        toolbar->countdownView()->setValue(shown);
        toolbar->countdownView()->show();
        auto [promise, resolver] = Promise<void>::pending();
        toolbar->countdown(resolver, seconds, toolbar->cancelButtonObservable(), showsStopButton);
        return watch(promise);
    }

    QString shownNumber() const { return toolbar->countdownView()->valueLabel()->text(); }

    VirtualTimeScheduler clock;
    std::shared_ptr<CountdownToolbarViewController> toolbar = std::make_shared<CountdownToolbarViewController>(clock);
};

TEST_F(CountdownToolbarTest, LaysOutTheCountdownInTheMiddleAndBothButtonsInOnePlace)
{
    EXPECT_EQ(toolbar->countdownView()->geometry(), QRect(107, 8, 160, 44));
    EXPECT_EQ(toolbar->timeLabelView()->geometry(), QRect(107, 8, 160, 44));
    const QRect cancel(toolbar->cancelButton()->mapTo(toolbar->view(), QPoint()), toolbar->cancelButton()->size());
    const QRect stop(toolbar->stopButton()->mapTo(toolbar->view(), QPoint()), toolbar->stopButton()->size());
    EXPECT_EQ(cancel, QRect(281, 8, 80, 44));
    EXPECT_EQ(stop, QRect(299, 8, 44, 44));
    EXPECT_EQ(cancel.center(), stop.center());
    EXPECT_TRUE(toolbar->cancelButton()->isVisible());
    EXPECT_EQ(toolbar->cancelButton()->text(), "Cancel");
    EXPECT_FALSE(toolbar->stopButton()->isVisible());
    EXPECT_FALSE(toolbar->timeLabelView()->isVisible());
    EXPECT_FALSE(toolbar->countdownView()->isVisible());
}

TEST_F(CountdownToolbarTest, AFullCountShowsEachSecondAndFulfils)
{
    for (const bool showsStopButton : { true, false }) {
        SCOPED_TRACE(showsStopButton);
        toolbar = std::make_shared<CountdownToolbarViewController>(clock);
        SetUp();
        const auto outcome = start(5, 5, showsStopButton);
        std::vector<QString> shown { shownNumber() };
        for (int second = 1; second < 5; ++second) {
            clock.advanceBy(1s);
            shown.push_back(shownNumber());
            EXPECT_TRUE(toolbar->countdownView()->isVisible());
        }
        EXPECT_EQ(shown, (std::vector<QString> { "5", "4", "3", "2", "1" }));
        clock.advanceBy(999ms);
        EXPECT_TRUE(toolbar->countdownView()->isVisible());
        clock.advanceBy(1ms);
        settleQueuedWork();
        EXPECT_FALSE(toolbar->countdownView()->isVisible());
        EXPECT_EQ(toolbar->countdownView()->value(), 0);
        EXPECT_TRUE(outcome->fulfilled);
        EXPECT_EQ(toolbar->stopButton()->isVisible(), showsStopButton);
        EXPECT_EQ(toolbar->timeLabelView()->isVisible(), showsStopButton);
        EXPECT_EQ(toolbar->cancelButton()->isVisible(), !showsStopButton);
        EXPECT_EQ(toolbar->timeLabelView()->tick(), 0);
    }
}

TEST_F(CountdownToolbarTest, CancelEndsTheCountAtOnceAndRejects)
{
    const auto outcome = start(5, 5, true);
    clock.advanceBy(2s);
    QTest::mouseClick(toolbar->cancelButton(), Qt::LeftButton);
    settleQueuedWork();
    EXPECT_FALSE(toolbar->countdownView()->isVisible());
    EXPECT_EQ(toolbar->countdownView()->value(), 3);
    EXPECT_EQ(codeOf<RecordVideoToolbarError>(outcome->error), RecordVideoToolbarError::countdownCanceled);
    EXPECT_TRUE(toolbar->cancelButton()->isVisible());
    EXPECT_FALSE(toolbar->stopButton()->isVisible());
    clock.advanceBy(10s);
    EXPECT_EQ(toolbar->countdownView()->value(), 3);
}

TEST_F(CountdownToolbarTest, EscapeTapsCancelWhileCountingAndStopWhileRecording)
{
    std::vector<QString> taps;
    const auto cancels = toolbar->cancelButtonObservable().subscribe([&](Unit) { taps.emplace_back("cancel"); });
    const auto stops = toolbar->stopButtonObservable().subscribe([&](Unit) { taps.emplace_back("stop"); });
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(*toolbar->view()));
    const auto counting = start(2, 2, true);
    QTest::keyClick(toolbar->view(), Qt::Key_Escape);
    settleQueuedWork();
    EXPECT_TRUE(counting->error);
    const auto recording = start(1, 1, true);
    clock.advanceBy(1s);
    settleQueuedWork();
    ASSERT_TRUE(recording->fulfilled);
    QTest::keyClick(toolbar->view(), Qt::Key_Escape);
    EXPECT_EQ(taps, (std::vector<QString> { "cancel", "stop" }));
    cancels.dispose();
    stops.dispose();
}

TEST_F(CountdownToolbarTest, AZeroCountEndsAtOnceByWhatIsShown)
{
    const struct {
        std::optional<int> shown;
        bool fulfilled;
    } cases[] = { { 0, true }, { std::nullopt, false }, { 3, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.value_or(-1));
        const auto outcome = start(0, c.shown, false);
        settleQueuedWork();
        EXPECT_TRUE(outcome->settled);
        EXPECT_EQ(outcome->fulfilled, c.fulfilled);
        EXPECT_FALSE(toolbar->countdownView()->isVisible());
    }
}

TEST_F(CountdownToolbarTest, AToolbarReleasedMidCountStillEndsTheChain)
{
    const auto outcome = start(5, 5, true);
    clock.advanceBy(2s);
    toolbar.reset();
    clock.advanceBy(5s);
    settleQueuedWork();
    EXPECT_EQ(codeOf<RecordVideoToolbarError>(outcome->error), RecordVideoToolbarError::countdownCanceled);
}

TEST(ExportVideoToolbarTest, BarAndCancelOnAPhoneWideStrip)
{
    const auto toolbar = std::make_shared<ExportVideoToolbarViewController>();
    toolbar->view()->resize(375, 60);
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(*toolbar->view()));
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbar->progressView()->x(), 15);
    EXPECT_EQ(toolbar->progressView()->geometry().right() + 1, 240);
    EXPECT_EQ(toolbar->progressView()->geometry().center().y(), 29);
    EXPECT_EQ(toolbar->cancelButton()->geometry(), QRect(280, 8, 80, 44));

    const struct {
        float written;
        float read;
    } cases[] = { { 0.5F, 0.5F }, { 0, 0 }, { 1, 1 }, { 1.5F, 1 }, { -0.2F, 0 } };
    ProgressConsumer& consumer = *toolbar;
    for (const auto& c : cases) {
        consumer.setProgress(c.written);
        EXPECT_FLOAT_EQ(consumer.progress(), c.read) << c.written;
    }

    int cancels = 0;
    const auto subscription = toolbar->cancelButtonObservable().subscribe([&](Unit) { ++cancels; });
    QTest::mouseClick(toolbar->cancelButton(), Qt::LeftButton);
    QTest::keyClick(toolbar->view(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    subscription.dispose();
}

TEST(RecordToolbarScreenshots, CountdownRecordingAndExport)
{
    auto keep = std::make_shared<std::vector<std::shared_ptr<platform::ui::ViewController>>>();
    auto clocks = std::make_shared<std::vector<std::unique_ptr<VirtualTimeScheduler>>>();
    const auto countdown = [keep, clocks](bool recording) {
        return [keep, clocks, recording](QWidget& window) {
            auto& clock = clocks->emplace_back(std::make_unique<VirtualTimeScheduler>());
            auto toolbar = std::make_shared<CountdownToolbarViewController>(*clock);
            keep->push_back(toolbar);
            toolbar->view()->setParent(&window);
            toolbar->view()->resize(375, 60);
            toolbar->countdownView()->setValue(recording ? 1 : 3);
            toolbar->countdownView()->show();
            auto [promise, resolver] = Promise<void>::pending();
            toolbar->countdown(resolver, recording ? 1 : 3, toolbar->cancelButtonObservable(), true);
            if (recording) {
                clock->advanceBy(1s);
                toolbar->timeLabelView()->setTick(754);
            }
            return toolbar->view();
        };
    };
    for (const bool recording : { false, true }) {
        const auto [light, dark] = platform::ui::testing::writeScreenshots(
            recording ? QStringLiteral("record-toolbar-recording") : QStringLiteral("record-toolbar-countdown"),
            countdown(recording), QSize(375, 60));
        EXPECT_NE(light.pixelColor(2, 2), dark.pixelColor(2, 2));
    }
    const auto [light, dark] = platform::ui::testing::writeScreenshots(
        QStringLiteral("record-toolbar-export"),
        [keep](QWidget& window) {
            auto toolbar = std::make_shared<ExportVideoToolbarViewController>();
            keep->push_back(toolbar);
            toolbar->view()->setParent(&window);
            toolbar->view()->resize(375, 60);
            toolbar->setProgress(0.4F);
            return toolbar->view();
        },
        QSize(375, 60));
    EXPECT_NE(light.pixelColor(2, 2), dark.pixelColor(2, 2));
}

} // namespace
} // namespace record
