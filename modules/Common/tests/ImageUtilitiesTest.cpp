#include <Common/ImageUtilities.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace common;
using platform::testing::pixelMatches;

struct OrientationCase {
    const char* label;
    ImageOrientation orientation;
    int index;
    ImagePropertyOrientation property;
    QTransform transform;
    // The stored pixel (column, row) shown at display pixel (x, y) of a w x h stored grid, by the file
    // orientation rules (EXIF 1 to 8).
    std::function<QPoint(int x, int y, int w, int h)> storedPixel;
};

void PrintTo(const OrientationCase& c, std::ostream* out)
{
    *out << c.label;
}

class OrientationTest : public ::testing::TestWithParam<OrientationCase> { };

TEST_P(OrientationTest, ConversionsFollowTheTables)
{
    const OrientationCase& c = GetParam();
    EXPECT_EQ(orientationIndex(c.orientation), c.index);
    EXPECT_EQ(propertyOrientation(c.orientation), c.property);
    const QTransform t = orientationTransform(c.orientation);
    for (const auto& [actual, expected] :
        { std::pair { t.m11(), c.transform.m11() }, { t.m12(), c.transform.m12() }, { t.m21(), c.transform.m21() },
            { t.m22(), c.transform.m22() }, { t.dx(), c.transform.dx() }, { t.dy(), c.transform.dy() } }) {
        EXPECT_NEAR(actual, expected, 1e-12);
    }
}

// Redrawing upright shows each stored pixel where the file orientation rules put it.
TEST_P(OrientationTest, RedrawsUpright)
{
    const OrientationCase& c = GetParam();
    const int w = 3;
    const int h = 2;
    QImage stored(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            stored.setPixelColor(x, y, QColor(x * 100, y * 200, 50));
        }
    }
    const OrientedImage image { stored, c.orientation };
    const OrientedImage upright = downscaled(image, 1, 1, true, false);
    EXPECT_EQ(upright.orientation, ImageOrientation::up);
    EXPECT_EQ(upright.size(), image.size());
    ASSERT_EQ(upright.pixels.size(), image.size().toSize());
    for (int y = 0; y < upright.pixels.height(); ++y) {
        for (int x = 0; x < upright.pixels.width(); ++x) {
            const QPoint source = c.storedPixel(x, y, w, h);
            EXPECT_TRUE(pixelMatches(upright.pixels, x, y, stored.pixelColor(source), 2)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, OrientationTest,
    ::testing::Values(OrientationCase { "up", ImageOrientation::up, 0, ImagePropertyOrientation::up, QTransform(),
                          [](int x, int y, int, int) { return QPoint(x, y); } },
        OrientationCase { "down", ImageOrientation::down, 1, ImagePropertyOrientation::down,
            QTransform(-1, 0, 0, -1, 0, 0), [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); } },
        OrientationCase { "left", ImageOrientation::left, 2, ImagePropertyOrientation::left,
            QTransform(0, 1, -1, 0, 0, 0), [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); } },
        OrientationCase { "right", ImageOrientation::right, 3, ImagePropertyOrientation::right,
            QTransform(0, -1, 1, 0, 0, 0), [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); } },
        OrientationCase { "upMirrored", ImageOrientation::upMirrored, 4, ImagePropertyOrientation::upMirrored,
            QTransform::fromScale(-1, 1), [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); } },
        OrientationCase { "downMirrored", ImageOrientation::downMirrored, 5, ImagePropertyOrientation::downMirrored,
            QTransform::fromScale(1, -1), [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); } },
        OrientationCase { "leftMirrored", ImageOrientation::leftMirrored, 6, ImagePropertyOrientation::leftMirrored,
            QTransform(0, -1, -1, 0, 0, 0), [](int x, int y, int, int) { return QPoint(y, x); } },
        OrientationCase { "rightMirrored", ImageOrientation::rightMirrored, 7, ImagePropertyOrientation::rightMirrored,
            QTransform(0, 1, 1, 0, 0, 0), [](int x, int y, int w, int h) { return QPoint(w - 1 - y, h - 1 - x); } }),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.label); });

OrientedImage storedImage(int width, int height)
{
    QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::red);
    return { pixels, ImageOrientation::up };
}

TEST(Downscaled, CoversTheBoxWithTheLargerRatio)
{
    const OrientedImage result = downscaled(storedImage(1000, 500), 100, 100, false, false);
    EXPECT_EQ(result.size(), QSizeF(200, 100));
    EXPECT_EQ(result.pixels.size(), QSize(200, 100));
    EXPECT_TRUE(isInStoredPixelForm(result));
    EXPECT_TRUE(pixelMatches(result.pixels, 100, 50, Qt::red, 1));
}

TEST(Downscaled, NeverEnlargesAndKeepsAStoredImageAsItIs)
{
    const OrientedImage image = storedImage(1000, 500);
    const OrientedImage result = downscaled(image, 4000, 4000, false, false);
    EXPECT_EQ(result.pixels.cacheKey(), image.pixels.cacheKey());

    OrientedImage other = storedImage(1000, 500);
    other.pixels = other.pixels.convertToFormat(QImage::Format_RGB32);
    const OrientedImage redrawn = downscaled(other, 4000, 4000, false, false);
    EXPECT_NE(redrawn.pixels.cacheKey(), other.pixels.cacheKey());
    EXPECT_EQ(redrawn.pixels.size(), QSize(1000, 500));
    EXPECT_TRUE(isInStoredPixelForm(redrawn));
}

TEST(Downscaled, KeepSizeRedrawsATurnedImageAtItsOwnSize)
{
    OrientedImage image = storedImage(40, 20);
    image.orientation = ImageOrientation::left;
    const OrientedImage result = downscaled(image, 1, 1, true, false);
    EXPECT_EQ(result.orientation, ImageOrientation::up);
    EXPECT_EQ(result.pixels.size(), QSize(20, 40));
}

TEST(Downscaled, ScreenScaleSetsThePixelDensity)
{
    const OrientedImage result = downscaled(storedImage(1000, 500), 100, 100, false, true, 2.0);
    EXPECT_EQ(result.pixels.size(), QSize(400, 200));
    EXPECT_EQ(result.size(), QSizeF(200, 100));
}

TEST(Downscaled, RoundsHalvesAwayFromZero)
{
    // Factor 0.5 of 3 x 5 is 1.5 x 2.5, rounded to 2 x 3.
    EXPECT_EQ(downscaled(storedImage(3, 5), 1.5, 1.5, false, false).pixels.size(), QSize(2, 3));
}

TEST(Downscaled, AnImageWithoutPixelsIsReturnedAsItIs)
{
    const OrientedImage empty;
    EXPECT_TRUE(downscaled(empty, 10, 10, false, false).pixels.isNull());
}

TEST(PixelBufferSize, IsWidthAndHeight)
{
    EXPECT_EQ(pixelBufferSize(QImage(3, 2, QImage::Format_ARGB32)), QSizeF(3, 2));
}

} // namespace
