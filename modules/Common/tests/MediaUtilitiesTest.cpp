#include <Common/MediaUtilities.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using namespace common;
using platform::testing::pixelMatches;

TEST(VideoDurationText, RoundsTheWholeDurationToSeconds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto& [seconds, text] :
        { std::pair { 75.4, "1:15" }, { 5.0, "0:05" }, { 3600.0, "60:00" }, { 59.6, "1:00" }, { 59.49, "0:59" },
            { 119.5, "2:00" }, { 0.0, "0:00" }, { -3.0, "0:00" }, { nan, "0:00" }, { infinity, "0:00" } }) {
        EXPECT_EQ(videoDurationText(seconds), QString::fromLatin1(text)) << seconds;
    }
}

TEST(StatusTexts, NameTheReaderAndWriterStates)
{
    EXPECT_EQ(assetReaderStatusText(4), QStringLiteral("cancelled"));
    EXPECT_EQ(assetReaderStatusText(1), QStringLiteral("reading"));
    EXPECT_EQ(assetWriterStatusText(1), QStringLiteral("writing"));
    for (int state : { 0, 2, 3 }) {
        EXPECT_EQ(assetReaderStatusText(state), assetWriterStatusText(state));
    }
    EXPECT_EQ(assetReaderStatusText(0), QStringLiteral("unknown"));
    EXPECT_EQ(assetWriterStatusText(2), QStringLiteral("completed"));
    EXPECT_EQ(assetWriterStatusText(3), QStringLiteral("failed"));
    EXPECT_EQ(assetReaderStatusText(5), QStringLiteral("<unimplemented description>"));
    EXPECT_EQ(assetWriterStatusText(-1), QStringLiteral("<unimplemented description>"));
}

QImage whiteFrame()
{
    QImage frame(50, 30, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    return frame;
}

int brightestIn(const QImage& image, const QRect& area)
{
    int brightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
        }
    }
    return brightest;
}

TEST(VideoThumbnail, SizeAndBandFollowTheScreenScale)
{
    const QImage thumbnail = makeVideoThumbnail(whiteFrame(), QSizeF(100, 60), 5, 2.0);
    ASSERT_EQ(thumbnail.size(), QSize(200, 120));
    // The band is 36 pixels high: black at 40 % over white.
    EXPECT_TRUE(pixelMatches(thumbnail, 100, 83, Qt::white, 0));
    EXPECT_TRUE(pixelMatches(thumbnail, 100, 84, QColor(153, 153, 153), 1));
    EXPECT_TRUE(pixelMatches(thumbnail, 100, 119, QColor(153, 153, 153), 1));
}

TEST(VideoThumbnail, BadgeIsTheModulesOwnImage)
{
    // The badge image has a round window in the camera body, where the drawn fallback is solid: the band shows
    // through at the window's centre (10 + 5.45 x 2, 90 + 5 x 2) and the body around it is white.
    const QImage thumbnail = makeVideoThumbnail(whiteFrame(), QSizeF(100, 60), 5, 2.0);
    EXPECT_TRUE(pixelMatches(thumbnail, 21, 100, QColor(153, 153, 153), 3));
    EXPECT_TRUE(pixelMatches(thumbnail, 13, 100, Qt::white, 3));
    EXPECT_TRUE(pixelMatches(thumbnail, 21, 92, Qt::white, 3));
}

TEST(VideoThumbnail, BadgeAtTheLeftAndDurationEndingFivePointsFromTheRight)
{
    const QImage thumbnail = makeVideoThumbnail(whiteFrame(), QSizeF(100, 60), 75.4, 2.0);
    const int band = 120 - 36;
    // The badge: 5 points from the left and from the bottom.
    EXPECT_EQ(brightestIn(thumbnail, QRect(0, band, 9, 36)), 153);
    EXPECT_GT(brightestIn(thumbnail, QRect(10, band + 10, 20, 10)), 240);
    // The text's glyphs end 5 points (10 pixels) from the right edge.
    EXPECT_GT(brightestIn(thumbnail, QRect(150, band, 40, 26)), 240);
    EXPECT_LE(brightestIn(thumbnail, QRect(192, band, 8, 36)), 154);
    // Nothing below the baseline 5 points above the bottom (the digits have no descenders).
    EXPECT_LE(brightestIn(thumbnail, QRect(120, 112, 80, 8)), 154);
}

TEST(VideoThumbnail, FrameCoversTheThumbnailCentred)
{
    QImage frame(200, 100, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::red);
    for (int y = 0; y < 100; ++y) {
        for (int x = 100; x < 200; ++x) {
            frame.setPixelColor(x, y, Qt::blue);
        }
    }
    const QImage thumbnail = makeVideoThumbnail(frame, QSizeF(100, 100), 1, 1.0);
    EXPECT_TRUE(pixelMatches(thumbnail, 0, 0, Qt::red, 2));
    EXPECT_TRUE(pixelMatches(thumbnail, 45, 40, Qt::red, 2));
    EXPECT_TRUE(pixelMatches(thumbnail, 55, 40, Qt::blue, 2));
    EXPECT_TRUE(pixelMatches(thumbnail, 99, 0, Qt::blue, 2));
}

TEST(VideoThumbnail, WithoutAFrameOnlyTheBandIsDrawn)
{
    const QImage thumbnail = makeVideoThumbnail(QImage(), QSizeF(100, 40), 1, 1.0);
    EXPECT_EQ(qAlpha(thumbnail.pixel(50, 10)), 0);
    EXPECT_EQ(qAlpha(thumbnail.pixel(50, 30)), 102);
}

} // namespace
