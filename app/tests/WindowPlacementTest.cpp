#include "App/WindowPlacement.hpp"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, AWindowIsFittedOntoTheScreensThereAreNow)
{
    const QRect primary(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect saved;
        QList<QRect> areas;
        QRect fitted;
    };
    const std::vector<Case> cases {
        { "where it was, at the screen's top", QRect(13, 7, 700, 500), { primary }, QRect(13, 7, 700, 500) },
        { "on the second screen", QRect(2000, 100, 700, 500), { primary, right }, QRect(2000, 100, 700, 500) },
        { "partly past the right edge", QRect(1500, 100, 700, 500), { primary }, QRect(1220, 100, 700, 500) },
        { "partly above the top", QRect(100, -50, 700, 500), { primary }, QRect(100, 0, 700, 500) },
        { "larger than the screen", QRect(-10, -10, 2500, 1500), { primary }, QRect(0, 0, 1920, 1080) },
        { "mostly on the second screen", QRect(1800, 100, 700, 500), { primary, right },
            QRect(1920, 100, 700, 500) },
        { "on a screen no longer there", QRect(2000, 100, 700, 500), { primary }, QRect(1220, 100, 700, 500) },
        { "under a panel the screen keeps", QRect(100, 10, 700, 500), { QRect(0, 32, 1920, 1048) },
            QRect(100, 32, 700, 500) },
        { "no screens", QRect(5, 6, 700, 500), {}, QRect(5, 6, 700, 500) },
    };
    for (const Case& placementCase : cases) {
        EXPECT_EQ(app::fittedPlacement(placementCase.saved, placementCase.areas), placementCase.fitted)
            << placementCase.name;
    }
}

// Settings written by an earlier build, or damaged, leave the window where it would have been.
TEST(WindowPlacement, BytesThatHoldNoPlaceChangeNothing)
{
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    QByteArray truncated = app::savedPlacement(window);
    truncated.chop(4);
    for (const QByteArray& bytes : { QByteArray(), QByteArray("not a place"), window.saveGeometry(), truncated }) {
        EXPECT_FALSE(app::restorePlacement(window, bytes));
        EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
        EXPECT_FALSE(window.isMaximized());
    }
}

} // namespace
