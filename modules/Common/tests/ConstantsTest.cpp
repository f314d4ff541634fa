#include <Common/Constants.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

namespace {

namespace Constants = common::Constants;

TEST(Constants, TicksConvertToSeconds)
{
    EXPECT_EQ(static_cast<double>(Constants::ticksPerSecondInt * 2) / Constants::ticksPerSecond, 2.0);
    EXPECT_EQ(Constants::ticksPerSecond, 60.0);
    EXPECT_EQ(Constants::ticksPerSecondInt32, 60);
    EXPECT_EQ(Constants::ticksPerSecondFloat, 60.0f);
}

TEST(Constants, TimelineMetricsFollowFromTheirBase)
{
    EXPECT_EQ(Constants::timelinePointsPerTick, 72.0 / 60.0);
    // One thumbnail width spans exactly one second.
    EXPECT_EQ(Constants::timelineTicksPerThumbnail, 60.0);
    EXPECT_EQ(Constants::ticksPerThumbnail, 60.0);
    EXPECT_EQ(Constants::timelineThumbnailSize, QSizeF(72, 45));
    EXPECT_EQ(Constants::timelineRowPitch, 46.0);
    EXPECT_EQ(Constants::timelineRowHeightDifference, 35.0);
    EXPECT_EQ(Constants::timelineExpandedHeight, 137.0);
    EXPECT_EQ(Constants::timelineCompactHeight, 67.0);
    EXPECT_EQ(Constants::timelineHeightDifference, 70.0);
    EXPECT_EQ(
        Constants::timelineExpandedHeight - Constants::timelineCompactHeight, Constants::timelineHeightDifference);
}

TEST(Constants, MathematicalConstantsHaveTheirExactValues)
{
    EXPECT_EQ(Constants::twoPi, 6.283185307179586);
    EXPECT_EQ(Constants::halfPi, 1.5707963267948966);
    EXPECT_EQ(Constants::squareRootOfThree, 1.7320508075688772);
    EXPECT_EQ(Constants::halfSquareRootOfThreeFloat, 0.8660254f);
    EXPECT_EQ(Constants::floatLeastNonzeroMagnitude, 1.401298464324817e-45);
    EXPECT_EQ(static_cast<float>(Constants::floatLeastNonzeroMagnitude), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Constants::circleBezierKappaOverSquareRootOfTwo, 0.3902628564584469);
    EXPECT_EQ(Constants::unitScale, std::make_pair(1.0, 1.0));
}

TEST(Constants, ProjectPackageSignatureIsWrittenLittleEndian)
{
    EXPECT_EQ(Constants::projectPackageExtension, QLatin1StringView("plumo-cy"));
    EXPECT_EQ(Constants::projectPackageSignature, 0x5A516379U);
    const std::uint32_t stored = qToLittleEndian(Constants::projectPackageSignature);
    char bytes[4];
    std::memcpy(bytes, &stored, sizeof bytes);
    EXPECT_EQ(std::string(bytes, 4), "ycQZ");
}

TEST(Constants, DisabledLayerActionsMapNineKeysToNull)
{
    const QVariantMap& actions = Constants::disabledLayerActions();
    const QStringList expected { "anchorPoint", "bounds", "contents", "hidden", "onOrderIn", "onOrderOut", "opacity",
        "position", "transform" };
    EXPECT_EQ(actions.keys(), expected);
    for (const QVariant& value : actions) {
        EXPECT_TRUE(value.isNull());
    }
}

struct CheckerboardCase {
    const char* name;
    const QBrush& (*brush)();
    QColor first;
    QColor second;
};

void PrintTo(const CheckerboardCase& checkerboard, std::ostream* out)
{
    *out << checkerboard.name;
}

class CheckerboardColor : public ::testing::TestWithParam<CheckerboardCase> { };

// Every pixel of the tile, in device pixels, is one of the two colours: the first in the top-right and
// bottom-left cells, the second in the others.
void expectCheckerboardTile(const QImage& tile, const QColor& first, const QColor& second, int cellPixels)
{
    ASSERT_EQ(tile.width(), 2 * cellPixels);
    ASSERT_EQ(tile.height(), 2 * cellPixels);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            const bool firstCell = (x >= cellPixels) != (y >= cellPixels);
            const QColor expected = firstCell ? first : second;
            ASSERT_EQ(tile.pixelColor(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_P(CheckerboardColor, TileAlternatesTheTwoOpaqueColours)
{
    const auto& brush = GetParam().brush();
    ASSERT_EQ(brush.style(), Qt::TexturePattern);
    expectCheckerboardTile(brush.textureImage(), GetParam().first, GetParam().second, 8);
}

TEST_P(CheckerboardColor, TileAtTwicePixelDensityKeepsItsLayout)
{
    const auto brush = common::makeCheckerboardBrush(GetParam().first, GetParam().second, 2);
    ASSERT_EQ(brush.style(), Qt::TexturePattern);
    EXPECT_EQ(brush.textureImage().devicePixelRatio(), 2);
    expectCheckerboardTile(brush.textureImage(), GetParam().first, GetParam().second, 16);
}

INSTANTIATE_TEST_SUITE_P(Constants, CheckerboardColor,
    ::testing::Values(
        CheckerboardCase { "light", &Constants::lightCheckerboardColor, QColor(255, 255, 255), QColor(223, 226, 255) },
        CheckerboardCase {
            "lightGrey", &Constants::lightGreyCheckerboardColor, QColor(255, 255, 255), QColor(189, 199, 214) },
        CheckerboardCase { "dark", &Constants::darkCheckerboardColor, QColor(44, 44, 46), QColor(99, 99, 102) },
        CheckerboardCase {
            "darkGrey", &Constants::darkGreyCheckerboardColor, QColor(72, 72, 74), QColor(142, 142, 147) }),
    [](const ::testing::TestParamInfo<CheckerboardCase>& info) { return std::string(info.param.name); });

TEST(Constants, CheckerboardThatCannotBeDrawnIsOpaqueBlack)
{
    for (const qreal scale : { 0.0, -1.0, std::numeric_limits<qreal>::quiet_NaN(), 1.0e6 }) {
        const QBrush brush = common::makeCheckerboardBrush(Qt::white, Qt::gray, scale);
        EXPECT_EQ(brush.style(), Qt::SolidPattern) << scale;
        EXPECT_EQ(brush.color(), QColor(0, 0, 0)) << scale;
    }
}

} // namespace
