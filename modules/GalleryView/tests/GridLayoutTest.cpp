#include <GalleryView/GridLayout.hpp>

#include <gtest/gtest.h>

namespace {

TEST(GridLayout, ColumnsItemSizeAndSpacingFollowTheWidth)
{
    struct Case {
        double width;
        int columns;
        QSize item;
        double spacing;
    };
    const Case cases[] = {
        { 375, 1, { 375, 174 }, 0 },
        { 768, 2, { 380, 176 }, 8 },
        { 1024, 3, { 336, 162 }, 8 },
        { 1112, 3, { 365, 171 }, 8.5 },
        { 1194, 4, { 293, 149 }, 22.0 / 3 },
        { 1366, 4, { 336, 162 }, 22.0 / 3 },
        { 231, 0, { 231, 130 }, 0 },
        { 232, 1, { 232, 131 }, 0 },
    };
    for (const Case& c : cases) {
        const gallery_view::GridLayout layout = gallery_view::GridLayout::forWidth(c.width);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_EQ(layout.itemSize, c.item) << c.width;
        EXPECT_DOUBLE_EQ(layout.interItemSpacing, c.spacing) << c.width;
    }
}

} // namespace
