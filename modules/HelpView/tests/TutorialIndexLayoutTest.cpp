#include <HelpView/TutorialIndexLayout.hpp>

#include <gtest/gtest.h>

namespace help_view {
namespace {

TEST(TutorialIndexLayoutTest, ColumnsCellsAndGapsFollowTheWidth)
{
    struct Case {
        double width;
        int columns;
        double item;
        double spacing;
    };
    const Case cases[] = {
        { 1024, 4, 216, 32 },
        { 768, 3, 213, 32.25 },
        { 390, 1, 326, 32 },
        { 300, 1, 236, 32 },
        // A column more at every 192 points past 128.
        { 511, 1, 447, 32 },
        { 512, 2, 208, 32 },
        { 703, 2, 303, 97.0 / 3 },
        { 704, 3, 192, 32 },
        { 895, 3, 255, 32.5 },
        { 896, 4, 184, 32 },
    };
    for (const auto& c : cases) {
        const auto layout = TutorialIndexLayout::forWidth(c.width, false);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_EQ(layout.itemWidth, c.item) << c.width;
        EXPECT_EQ(layout.itemHeight, c.item + 32) << c.width;
        EXPECT_DOUBLE_EQ(layout.interItemSpacing, c.spacing) << c.width;
        EXPECT_DOUBLE_EQ(layout.lineSpacing, std::max(c.spacing, 20.0)) << c.width;
        EXPECT_DOUBLE_EQ(layout.insetTop, layout.lineSpacing / 2) << c.width;
        EXPECT_EQ(layout.headerHeight, 0) << c.width;
    }
    EXPECT_EQ(TutorialIndexLayout::forWidth(1024, true).headerHeight, 50);
}

TEST(TutorialIndexLayoutTest, ItemsFillRowsUnderTheBanner)
{
    const auto layout = TutorialIndexLayout::forWidth(1024, true);
    const auto fifth = layout.itemFrame(4);
    EXPECT_DOUBLE_EQ(fifth.x, 32);
    EXPECT_DOUBLE_EQ(fifth.y, 50 + 16 + 248 + 32);
    const auto second = layout.itemFrame(1);
    EXPECT_DOUBLE_EQ(second.x, 32 + 216 + 32);
}

} // namespace
} // namespace help_view
