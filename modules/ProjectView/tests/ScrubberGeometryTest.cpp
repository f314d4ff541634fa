#include <ProjectView/ScrubberGeometry.hpp>

#include <gtest/gtest.h>

namespace project_view::scrubber_geometry {
namespace {

TEST(ScrubberGeometryTest, CellsReachOneScreenSidePastTheEnd)
{
    struct Case {
        double duration;
        double screenLongerSide;
        int cells;
        double contentWidth;
    };
    for (const auto& [duration, side, cells, width] : {
             Case { 600, 1366, 25, 960 },
             // Nothing to scroll: only the screen's worth of cells.
             Case { 0, 1366, 15, 0 },
             Case { 0, 960, 10, 0 },
             // A part second still needs its cell.
             Case { 30, 960, 11, 48 },
             Case { 60, 1024, 12, 96 },
         }) {
        SCOPED_TRACE(duration);
        EXPECT_EQ(cellCount(duration, side), cells);
        EXPECT_DOUBLE_EQ(contentWidth(duration), width);
    }
}

TEST(ScrubberGeometryTest, InsetsLetTheOffsetRunFromTickZeroToTheEnd)
{
    const double width = 802;
    const double left = leftInset(width);
    EXPECT_DOUBLE_EQ(left, 400);
    const int cells = cellCount(600, 1366);
    const double right = rightInset(width, contentWidth(600), cells);
    // Negative: it trims the scroll range, so the last offset puts the end under the cursor.
    EXPECT_DOUBLE_EQ(right, 2 + 960 + 400 - 96 * 25);
    const double lowest = -left;
    const double highest = 96.0 * cells - width + right;
    EXPECT_DOUBLE_EQ(tickAt(lowest, left, 600), 0);
    EXPECT_DOUBLE_EQ(tickAt(highest, left, 600), 600);
}

TEST(ScrubberGeometryTest, OffsetsAndTicksMapBothWaysAndClamp)
{
    struct Case {
        double offset;
        double tick;
    };
    const double left = 400;
    for (const auto& [offset, tick] : {
             Case { -400, 0 },
             // Pulled past the start or the end.
             Case { -450, 0 },
             Case { 1000, 600 },
             Case { -304, 60 },
             Case { -400 + 95.84, 59.9 },
             Case { 560, 600 },
         }) {
        SCOPED_TRACE(offset);
        EXPECT_NEAR(tickAt(offset, left, 600), tick, 1e-9);
    }
    EXPECT_DOUBLE_EQ(offsetFor(0, left), -400);
    EXPECT_DOUBLE_EQ(offsetFor(600, left), 560);
    EXPECT_NEAR(tickAt(offsetFor(123.5, left), left, 600), 123.5, 1e-9);
}

} // namespace
} // namespace project_view::scrubber_geometry
