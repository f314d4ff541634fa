#include "App/WindowPlacement.hpp"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A place as savedPlacement writes it, or without a frame as an earlier build wrote it.
QByteArray placementBytes(const QRect& normal, const std::optional<QMargins>& frame)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << quint32(0x706c6163) << quint16(frame ? 2 : 1) << normal << false;
    if (frame) {
        stream << *frame;
    }
    return bytes;
}

TEST(WindowPlacement, AWindowIsFittedWithItsFrameOntoTheScreensThereAreNow)
{
    const QRect primary(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    // A laptop's screen under a 28-pixel top panel.
    const QRect laptop(0, 28, 1366, 740);
    const QMargins none;
    const QMargins titled(4, 30, 4, 4);
    struct Case {
        const char* name;
        QRect saved;
        QMargins frame;
        QList<QRect> areas;
        QRect fitted;
        // No screen holds a frame larger than itself.
        bool framedOnScreen = true;
    };
    const std::vector<Case> cases {
        { "where it was, at the screen's top", QRect(13, 7, 700, 500), none, { primary }, QRect(13, 7, 700, 500) },
        { "on the second screen", QRect(2000, 100, 700, 500), none, { primary, right }, QRect(2000, 100, 700, 500) },
        { "partly past the right edge", QRect(1500, 100, 700, 500), none, { primary }, QRect(1220, 100, 700, 500) },
        { "partly above the top", QRect(100, -50, 700, 500), none, { primary }, QRect(100, 0, 700, 500) },
        { "larger than the screen", QRect(-10, -10, 2500, 1500), none, { primary }, QRect(0, 0, 1920, 1080) },
        { "mostly on the second screen", QRect(1800, 100, 700, 500), none, { primary, right },
            QRect(1920, 100, 700, 500) },
        { "on a screen no longer there", QRect(2000, 100, 700, 500), none, { primary }, QRect(1220, 100, 700, 500) },
        { "under a panel the screen keeps", QRect(100, 10, 700, 500), none, { QRect(0, 32, 1920, 1048) },
            QRect(100, 32, 700, 500) },
        { "no screens", QRect(5, 6, 700, 500), none, {}, QRect(5, 6, 700, 500) },
        { "framed, where it was", QRect(104, 130, 700, 500), titled, { primary }, QRect(104, 130, 700, 500) },
        { "framed, its title bar above the top", QRect(100, 10, 700, 500), titled, { primary },
            QRect(100, 30, 700, 500) },
        { "framed, its bottom border below the bottom", QRect(100, 700, 700, 500), titled, { primary },
            QRect(100, 576, 700, 500) },
        { "framed, its side border past the left", QRect(0, 100, 700, 500), titled, { primary },
            QRect(4, 100, 700, 500) },
        { "framed, from a large screen onto a laptop's", QRect(200, 100, 1600, 900), titled, { laptop },
            QRect(4, 58, 1358, 706) },
        { "framed, the screen's whole height under a panel", QRect(0, 28, 1024, 740), titled, { laptop },
            QRect(4, 58, 1024, 706) },
        { "framed, onto the screen it lies most on", QRect(1900, 100, 700, 500), QMargins(40, 30, 4, 4),
            { primary, right }, QRect(1960, 100, 700, 500) },
        { "a frame taller than the screen keeps its top on it", QRect(100, 1200, 700, 500), QMargins(10, 1100, 10, 10),
            { primary }, QRect(100, 1100, 700, 1), false },
        { "a frame wider than the screen keeps its left on it", QRect(1500, 100, 700, 500), QMargins(1000, 30, 1000, 4),
            { primary }, QRect(1000, 100, 1, 500), false },
    };
    for (const Case& placementCase : cases) {
        const QRect fitted = app::fittedPlacement(placementCase.saved, placementCase.frame, placementCase.areas);
        EXPECT_EQ(fitted, placementCase.fitted) << placementCase.name;
        if (!placementCase.areas.isEmpty() && placementCase.framedOnScreen) {
            EXPECT_TRUE(std::any_of(placementCase.areas.cbegin(), placementCase.areas.cend(),
                [&](const QRect& area) { return area.contains(fitted.marginsAdded(placementCase.frame)); }))
                << placementCase.name << ": the title bar and the borders are on a screen";
        }
    }
}

// The window of the very first start, before any window manager has framed it.
TEST(WindowPlacement, TheFirstSizeLeavesRoomForTheFrameOnTheScreen)
{
    const QSize preferred(1024, 768);
    struct Case {
        const char* name;
        QRect area;
        QSize size;
    };
    const std::vector<Case> cases {
        { "a large screen", QRect(0, 0, 1920, 1080), preferred },
        { "a laptop's screen under a panel", QRect(0, 28, 1366, 740), QSize(1024, 692) },
        { "a laptop's whole screen", QRect(0, 0, 1366, 768), QSize(1024, 720) },
        { "a small screen", QRect(0, 0, 1024, 600), QSize(1008, 552) },
        { "just the room", QRect(0, 0, 1040, 816), preferred },
    };
    for (const Case& screenCase : cases) {
        const QSize size = app::firstSize(preferred, app::expectedFrame, screenCase.area);
        EXPECT_EQ(size, screenCase.size) << screenCase.name;
        EXPECT_EQ(size.grownBy(app::expectedFrame).boundedTo(screenCase.area.size()), size.grownBy(app::expectedFrame))
            << screenCase.name << ": with its frame it fits";
    }
}

// The place of the last run comes back with its own frame, so a window kept at the screen's very top stays there;
// a place kept by an earlier build, without its frame, or with a frame no window manager drew (damaged settings),
// is fitted with the frame a window manager is expected to draw.
TEST(WindowPlacement, ARestoredPlaceIsFittedWithTheFrameItHadOrTheExpectedOne)
{
    QWidget window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect normal(0, 0, 700, 500);
    const int largest = std::numeric_limits<int>::max();
    const struct {
        const char* name;
        std::optional<QMargins> frame;
    } expectedFrameCases[] = {
        { "without a frame", std::nullopt },
        { "a frame taller than the screen", QMargins(8, 100'000, 8, 8) },
        { "a frame wider than the screen", QMargins(100'000, 40, 100'000, 8) },
        { "a frame of the largest sides", QMargins(largest, largest, largest, largest) },
        { "a frame with a negative side", QMargins(-200, 40, 8, 8) },
    };
    for (const auto& placementCase : expectedFrameCases) {
        window.setGeometry(normal);
        ASSERT_TRUE(app::restorePlacement(window, placementBytes(normal, placementCase.frame))) << placementCase.name;
        EXPECT_EQ(window.geometry(),
            QRect(area.left() + app::expectedFrame.left(), area.top() + app::expectedFrame.top(), 700, 500))
            << placementCase.name;
    }

    // Unframed here (no window manager): the place is given back as it was.
    window.setGeometry(QRect(area.topLeft(), QSize(600, 400)));
    const QByteArray saved = app::savedPlacement(window);
    window.setGeometry(area.left() + 50, area.top() + 60, 300, 200);
    ASSERT_TRUE(app::restorePlacement(window, saved));
    EXPECT_EQ(window.geometry(), QRect(area.topLeft(), QSize(600, 400)));
}

// Settings written by an earlier build, or damaged, leave the window where it would have been.
TEST(WindowPlacement, BytesThatHoldNoPlaceChangeNothing)
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    QByteArray truncated = app::savedPlacement(window);
    truncated.chop(4);
    // Made from its corners: a position and a size would overflow on the way to the right edge.
    const QByteArray beyondCoordinates = placementBytes(
        QRect(QPoint(std::numeric_limits<int>::max() - 699, 0), QPoint(std::numeric_limits<int>::max(), 499)),
        app::expectedFrame);
    for (const QByteArray& bytes :
        { QByteArray(), QByteArray("not a place"), window.saveGeometry(), truncated, beyondCoordinates }) {
        EXPECT_FALSE(app::restorePlacement(window, bytes));
        EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
        EXPECT_FALSE(window.isMaximized());
    }
}

} // namespace
