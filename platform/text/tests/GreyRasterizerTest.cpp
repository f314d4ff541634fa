#include "platform/text/GreyRasterizer.hpp"
#include "platform/text/TextError.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <numeric>

namespace platform::text {
namespace {

std::size_t whiteCount(const GreyRasterizer& rasterizer)
{
    std::size_t count = 0;
    for (const auto byte : rasterizer.bytes()) {
        EXPECT_TRUE(byte == 0 || byte == 255) << "antialiasing must be off";
        count += byte == 255 ? 1 : 0;
    }
    return count;
}

TEST(GreyRasterizerTest, FillsOutlinesWhiteOnBlackWithTheNonZeroRule)
{
    GreyRasterizer rasterizer(64, 64);
    EXPECT_EQ(whiteCount(rasterizer), 0U);
    QPainterPath square;
    square.addRect(10, 10, 20, 20);
    rasterizer.fill(square, QTransform::fromTranslate(5, 0));
    EXPECT_EQ(whiteCount(rasterizer), 400U);
    EXPECT_EQ(rasterizer.bytes()[10 * 64 + 15], 255);
    EXPECT_EQ(rasterizer.bytes()[10 * 64 + 14], 0);

    // Two overlapping squares of the same direction: the non-zero rule fills the overlap, even-odd would not.
    rasterizer.clear();
    QPainterPath twice;
    twice.addRect(0, 0, 20, 20);
    twice.addRect(10, 10, 20, 20);
    twice.setFillRule(Qt::OddEvenFill);
    rasterizer.fill(twice, QTransform());
    EXPECT_EQ(whiteCount(rasterizer), 700U);
    EXPECT_EQ(rasterizer.bytes()[15 * 64 + 15], 255);
}

TEST(GreyRasterizerTest, ImagesFillWhereTheyAreAtLeastHalfCovered)
{
    GreyRasterizer rasterizer(16, 16);
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 128, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 127, 127));
    rasterizer.fill(image, QPointF(3.2, 5));
    EXPECT_EQ(whiteCount(rasterizer), 2U);
    EXPECT_EQ(rasterizer.bytes()[5 * 16 + 3], 255);
    EXPECT_EQ(rasterizer.bytes()[5 * 16 + 4], 255);
    // Parts outside the bitmap are clipped.
    rasterizer.clear();
    image.fill(Qt::white);
    rasterizer.fill(image, QPointF(-2, 14));
    EXPECT_EQ(whiteCount(rasterizer), 4U);
    EXPECT_EQ(rasterizer.bytes()[15 * 16 + 1], 255);
}

TEST(GreyRasterizerTest, AnUnusableSizeIsAnErrorNotABitmap)
{
    for (const auto& [width, height] : { std::pair { 0, 10 }, std::pair { 10, -1 } }) {
        try {
            GreyRasterizer rasterizer(width, height);
            ADD_FAILURE() << "made a bitmap of " << width << " x " << height;
        } catch (const TextException& error) {
            EXPECT_EQ(error.code(), TextError::bitmapUnavailable);
        }
    }
}

} // namespace
} // namespace platform::text
