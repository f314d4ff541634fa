#include <ComposerTools/UpperToolViewController.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace composer_tools {
namespace {

struct BarCase {
    const char* name;
    double width;
    bool compactRegular;
    double s2;
    double resetX;
};

TEST(UpperToolbarLayoutTest, SpacersShareWhatTheButtonsLeaveBySizeClass)
{
    const std::vector<BarCase> cases {
        { "phone upright", 375, true, 14.75, 14.75 },
        { "tablet", 1024, false, 415.0 / 6, 415.0 / 6 + 52 },
        { "wide phone upright", 430, true, 28.5, 28.5 },
        { "exactly filled", 609, false, 0, 52 },
    };
    for (const BarCase& c : cases) {
        const UpperToolbarLayout layout = upperToolbarLayout(c.width, 44, c.compactRegular);
        EXPECT_NEAR(layout.spacerWidths[1], c.s2, 1e-9) << c.name;
        EXPECT_NEAR(layout.reset.x(), c.resetX, 1e-9) << c.name;
        // The chain ends at Done, 8 points in from the trailing edge.
        EXPECT_NEAR(layout.help.right() + layout.spacerWidths[3], layout.done.left(), 1e-9) << c.name;
        EXPECT_NEAR(layout.done.right(), c.width - 8, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(layout.undo.left(), layout.reset.right() + layout.spacerWidths[1]) << c.name;
        EXPECT_DOUBLE_EQ(layout.redo.left(), layout.undo.right()) << c.name;
        EXPECT_EQ(layout.help.height(), 44) << c.name;
    }
    EXPECT_NEAR(upperToolbarLayout(1024, 44, false).spacerWidths[1], 69.17, 0.01);
}

} // namespace
} // namespace composer_tools
