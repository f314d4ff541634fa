// The window on a desktop whose window manager frames it: on a 1366 × 768 screen its first start and a place kept
// from a larger screen both leave the whole window, title bar and bottom edge included, on the screen. Each start
// runs in a process of its own on a desktop of its own (an X server with openbox), as a user's restarts do.
#include "Journey.hpp"
#include "PrivateDesktop.hpp"

#include "AppTestSupport.hpp"

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Animation.hpp>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace journeys;

const QSize smallScreen(1366, 768);
const QSize largeScreen(1920, 1080);
// Where the user leaves the window on the large screen: larger than the small screen in both directions.
const QRect placeOnTheLargeScreen(140, 100, 1700, 940);

std::string describe(const QRect& rect)
{
    return QStringLiteral("%1 × %2 at (%3, %4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y())
        .toStdString();
}

// Runs one start of the application, the step `step` of this program, on a new desktop of `size` in `home`.
::testing::AssertionResult startsOnADesktop(QSize size, const char* step, const QString& home)
{
    const PrivateDesktop desktop(size);
    if (!desktop.isReady()) {
        return ::testing::AssertionFailure() << desktop.problem().toStdString();
    }
    const auto [code, output] = app_test::runInProcessOfItsOwn(
        QStringLiteral("WindowJourneyChild.") + QString::fromLatin1(step), home, desktop.environment());
    if (code == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << step << " ended with " << code << ":\n" << output.toStdString();
}

// Waits for the window manager's frame, then for the window with its frame to lie on the screen's usable area
// (the application fits it once the frame is known); the failure names where it lies instead.
::testing::AssertionResult framedOnTheScreen(QWidget& window)
{
    if (!waitFor([&] { return window.frameGeometry() != window.geometry(); }, 60s)) {
        return ::testing::AssertionFailure() << "the window manager never framed the window";
    }
    const QRect screen = window.screen()->availableGeometry();
    if (!waitFor([&] { return screen.contains(window.frameGeometry()); }, 20s)) {
        return ::testing::AssertionFailure()
            << "the window with its title bar and borders runs off the " << screen.width() << " × " << screen.height()
            << " screen: the frame is " << describe(window.frameGeometry()) << ", the window "
            << describe(window.geometry());
    }
    return ::testing::AssertionSuccess();
}

void keepScreenshot(const QString& name)
{
    EXPECT_TRUE(waitFor([] { return platform::ui::Animator::runningCount() == 0; }, 30s)) << "slides rest";
    const QImage screen = desktopScreenshot();
    EXPECT_FALSE(screen.isNull()) << "the desktop's screenshot";
    screen.save(platform::testing::artifactPath(name));
}

TEST(WindowJourney, OnASmallScreenTheWindowAndItsTitleBarStayOnTheScreen)
{
    const QTemporaryDir fresh;
    ASSERT_TRUE(fresh.isValid());
    EXPECT_TRUE(startsOnADesktop(smallScreen, "TheFirstStartFitsTheScreen", fresh.path()));

    const QTemporaryDir moved;
    ASSERT_TRUE(moved.isValid());
    ASSERT_TRUE(startsOnADesktop(largeScreen, "IsLeftLargeOnALargeScreen", moved.path()));
    EXPECT_TRUE(startsOnADesktop(smallScreen, "ComesBackOntoTheSmallerScreen", moved.path()));
}

TEST(WindowJourneyChild, TheFirstStartFitsTheScreen)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by WindowJourney in a process of its own";
    }
    const RunningJourneyApp app;
    EXPECT_TRUE(framedOnTheScreen(app.window())) << "at the first start";
    keepScreenshot(QStringLiteral("journey-window-first-start-1366x768.png"));
}

TEST(WindowJourneyChild, IsLeftLargeOnALargeScreen)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by WindowJourney in a process of its own";
    }
    const RunningJourneyApp app;
    ASSERT_TRUE(framedOnTheScreen(app.window()));
    // Where the user drags and sizes it.
    app.window().setGeometry(placeOnTheLargeScreen);
    ASSERT_TRUE(waitFor([&] { return app.window().geometry() == placeOnTheLargeScreen; }, 30s))
        << "the window is placed at " << describe(app.window().geometry());
    // Closing the window is quitting, which keeps its place.
    app.window().close();
}

TEST(WindowJourneyChild, ComesBackOntoTheSmallerScreen)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by WindowJourney in a process of its own";
    }
    const RunningJourneyApp app(RunningJourneyApp::Start::again);
    EXPECT_TRUE(framedOnTheScreen(app.window())) << "with the place kept on a larger screen";
    EXPECT_GT(app.window().width(), smallScreen.width() * 9 / 10)
        << "the kept place is used, as large as the screen allows: the window is " << describe(app.window().geometry());
    keepScreenshot(QStringLiteral("journey-window-restored-1366x768.png"));
}

} // namespace
