// The frame strip's geometry: frames 60 points wide at a pitch of 64, the selected one centred.
#include <Drawing/DrawingTimelineLayout.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing::timeline_layout;

TEST(DrawingTimelineLayoutTest, ContentWidthLetsTheFirstAndLastFrameReachTheMiddle)
{
    EXPECT_EQ(contentWidth(0, 320), 321);
    EXPECT_EQ(contentWidth(1, 320), 321);
    EXPECT_EQ(contentWidth(10, 320), 896);
    // Frame 9 is centred at offset 576.
    EXPECT_EQ(itemFrame(9, 320, 60).center().x() - 576, 160);
}

TEST(DrawingTimelineLayoutTest, ItemsRestingPlacesAndTheFirstItemOfARectangle)
{
    EXPECT_EQ(itemFrame(0, 320, 80), QRectF(130, 10, 60, 60));
    EXPECT_EQ(itemFrame(2, 320, 80), QRectF(258, 10, 60, 60));
    EXPECT_EQ(zIndex(1, 3), 2);
    EXPECT_EQ(zIndex(5, 3), -2);
    EXPECT_EQ(restingOffset(96), 128) << "half-way rounds away from zero";
    EXPECT_EQ(restingOffset(95), 64);
    EXPECT_EQ(restingOffset(0), 0);
    EXPECT_EQ(firstIndexInRect(0, 320, 10), 0);
    EXPECT_EQ(firstIndexInRect(200, 320, 10), 1) << "frame 0 spans 130 to 190";
    EXPECT_EQ(firstIndexInRect(200, 320, 1), std::nullopt);
    EXPECT_EQ(drawingIndex(-50, 5), 0);
    EXPECT_EQ(drawingIndex(97, 5), 2);
    EXPECT_EQ(drawingIndex(1000, 5), 4);
}

} // namespace
