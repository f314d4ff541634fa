// The journeys' own checks: alert texts in the translations' English, a failure alert that ends a journey at once,
// and a hang that ends it with the stack of its GUI thread.
#include "AppTestSupport.hpp"
#include "HangWatchdog.hpp"
#include "Journey.hpp"

#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>

namespace journeys {

// Blocks the GUI thread on a state that never comes, as a deadlock would. Not in an unnamed namespace, so that the
// executable exports its name to the stack the watchdog writes.
void standStillOnTheGuiThread();

[[gnu::noinline]] void standStillOnTheGuiThread()
{
    std::promise<void> never;
    never.get_future().wait();
}

} // namespace journeys

namespace {

using namespace journeys;

// The failure alert of an export in the translations' words passes, and an error's name or own words do not, even
// where a translation takes an argument.
TEST(JourneyAlertCheck, ATranslatedFailurePassesAndAnErrorsNameIsCaught)
{
    const EnglishTexts english;
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        { "Your video could not be exported. Please try again.", true },
        { "There was a problem, and your project could not be exported. (RecordVideoError.writerFailed: disk full)",
            false },
        { "RecordVideoError.writerFailed: the encoder refused the frame", false },
        { "The file could not be read: PreviewVideoError.unknownExportError", false },
        { "std::bad_function_call", false },
    };
    for (const auto& each : cases) {
        AlertLog log;
        QMessageBox alert(QMessageBox::NoIcon, QStringLiteral("Something Went Wrong"), QString::fromUtf8(each.text));
        alert.show();
        alert.hide();
        ASSERT_EQ(log.shown().size(), 1U) << each.text;
        EXPECT_EQ(log.untranslated(english).isEmpty(), each.passes) << each.text;
    }
}

// An alert of a failure fails the journey with its title and text and ends the wait it shows in at once; one the
// step expects, and an alert of success, do neither.
TEST(JourneyAlertCheck, AFailureAlertEndsTheWaitAtOnceWithItsWordsUnlessTheStepExpectsIt)
{
    const struct {
        const char* title;
        const char* text;
        const char* expectedKey;
        bool fails;
    } cases[] = {
        { "Something Went Wrong", "This project could not be exported. Please try again.", nullptr, true },
        { "Something Went Wrong", "This file could not be imported as a project.", "gallery.import-failure.message",
            false },
        // Another failure expected does not excuse this one.
        { "Something Went Wrong", "This file could not be imported as a project.", "gallery.export-failure.message",
            true },
        { "Permission Needed",
            "Access to the camera and microphone was denied. Allow access in the settings to record with the camera.",
            nullptr, true },
        // A failure told by its text alone, with the argument its translation takes.
        { "", "The file could not be read: clip.mov", nullptr, true },
        { "Done", "Your video has been exported.", nullptr, false },
        // A notice is no failure, unless it is shown as one.
        { "Please Note", "No camera was found. Connect a camera to add it to the project.", nullptr, false },
        { "Something Went Wrong", "No camera was found. Connect a camera to add it to the project.", nullptr, true },
    };
    for (const auto& each : cases) {
        const FailureAlertWatch watch;
        std::optional<ExpectedFailureAlert> expected;
        if (each.expectedKey != nullptr) {
            expected.emplace(each.expectedKey);
        }
        ::testing::TestPartResultArray reported;
        bool waited = false;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
            QMessageBox alert(
                QMessageBox::NoIcon, QString::fromUtf8(each.title), QString::fromUtf8(each.text));
            alert.show();
            // A condition that holds at once: only the failure ends the wait without it.
            waited = waitFor([] { return true; });
            alert.hide();
        }
        EXPECT_EQ(waited, !each.fails) << each.text;
        ASSERT_EQ(reported.size(), each.fails ? 1 : 0) << each.text;
        if (each.fails) {
            const std::string message = reported.GetTestPartResult(0).message();
            EXPECT_NE(message.find(each.text), std::string::npos) << message;
            EXPECT_NE(message.find(each.title), std::string::npos) << message;
        }
    }
}

// A GUI thread that stands still ends the journey's process with a failure, and the stack written first shows
// where it stood.
TEST(JourneyHangCheck, AGuiThreadThatStandsStillEndsTheJourneyWithItsStack)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto [code, output]
        = app_test::runInProcessOfItsOwn(QStringLiteral("JourneyHangCheckStep.StandsStillOnTheGuiThread"), home.path());
    EXPECT_NE(code, 0) << "a hang fails the journey\n" << output.toStdString();
    ASSERT_TRUE(output.contains(QStringLiteral("the journey hangs"))) << output.toStdString();
    const qsizetype gui = output.indexOf(QStringLiteral("GUI thread "));
    ASSERT_GE(gui, 0) << output.toStdString();
    const qsizetype nextThread = output.indexOf(QStringLiteral("\nthread "), gui);
    EXPECT_TRUE(output.mid(gui, nextThread < 0 ? -1 : nextThread - gui)
                    .contains(QStringLiteral("journeys::standStillOnTheGuiThread()")))
        << "the GUI thread's stack shows where it stands\n"
        << output.toStdString();
}

TEST(JourneyHangCheckStep, StandsStillOnTheGuiThread)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by JourneyHangCheck in a process of its own";
    }
    const HangWatchdog watchdog(std::chrono::seconds(2));
    standStillOnTheGuiThread();
}

} // namespace
