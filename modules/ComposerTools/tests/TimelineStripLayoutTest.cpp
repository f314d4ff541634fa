#include <ComposerTools/TimelineStripLayout.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace composer_tools {
namespace {

struct WindowCase {
    const char* name;
    std::int64_t tick;
    double width;
    std::int64_t duration;
    double contentWidth;
    std::int64_t firstWanted;
    std::int64_t lastWanted;
};

TEST(TimelineStripLayoutTest, KeepsTheTilesFromSixteenBackToTheRightEdge)
{
    const std::vector<WindowCase> cases {
        { "600 ticks on 400 points", 0, 400, 600, 1120, 0, 9 },
        { "at its end", 600, 400, 600, 1120, 0, 9 },
        { "61 ticks", 0, 400, 61, 473.2, 0, 1 },
        { "60 ticks", 0, 400, 60, 472, 0, 0 },
        { "empty", 0, 400, 0, 400, 0, 0 },
        { "ten minutes, in the middle", 18000, 400, 36000, 43600, 282, 304 },
        { "ten minutes, near the start", 1000, 400, 36000, 43600, 0, 21 },
    };
    for (const WindowCase& c : cases) {
        const TimelineStripWindow window = timelineStripWindow(c.tick, c.width, c.duration);
        EXPECT_DOUBLE_EQ(window.cursorX, 100) << c.name;
        EXPECT_NEAR(window.contentSize.width(), c.contentWidth, 1e-9) << c.name;
        EXPECT_EQ(window.contentSize.height(), 45) << c.name;
        EXPECT_EQ(window.firstWanted, c.firstWanted) << c.name;
        EXPECT_EQ(window.lastWanted, c.lastWanted) << c.name;
    }
}

TEST(TimelineStripLayoutTest, TilesStartAtTheCursorAndStopAtTheLayersEnd)
{
    for (std::int64_t index = 0; index < 10; ++index) {
        const QRectF frame = timelineTileFrame(index, 100, 600);
        EXPECT_DOUBLE_EQ(frame.x(), 100 + 72.0 * static_cast<double>(index));
        EXPECT_DOUBLE_EQ(frame.width(), 72);
        EXPECT_EQ(frame.height(), 45);
    }
    struct LastTile {
        std::int64_t duration;
        std::int64_t index;
        double width;
    };
    for (const LastTile c : { LastTile { 61, 1, 1.2 }, LastTile { 60, 0, 72 }, LastTile { 0, 0, 0 } }) {
        EXPECT_NEAR(timelineTileFrame(c.index, 100, c.duration).width(), c.width, 1e-9) << c.duration;
    }
    // The cursor stands a quarter in, rounded: 101 on a 402-point strip (100.5 rounds away from zero).
    EXPECT_DOUBLE_EQ(timelineStripWindow(0, 402, 600).cursorX, 101);
}

} // namespace
} // namespace composer_tools
