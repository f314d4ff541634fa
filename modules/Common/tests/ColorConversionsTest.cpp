#include <Common/ColorConversions.hpp>

#include <gtest/gtest.h>

namespace {

using namespace common;

// QColor keeps 16 bits per component.
constexpr double tolerance = 1e-4;

void expectNear(const HSLA& actual, const HSLA& expected)
{
    EXPECT_NEAR(actual.hue, expected.hue, tolerance);
    EXPECT_NEAR(actual.saturation, expected.saturation, tolerance);
    EXPECT_NEAR(actual.lightness, expected.lightness, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

struct LightnessCase {
    HSLA hsla;
    HSBA hsba;
};

class LightnessToBrightness : public ::testing::TestWithParam<LightnessCase> { };

TEST_P(LightnessToBrightness, ConvertsBothWays)
{
    const HSBA hsba = toHSBA(GetParam().hsla);
    EXPECT_DOUBLE_EQ(hsba.hue, GetParam().hsba.hue);
    EXPECT_DOUBLE_EQ(hsba.saturation, GetParam().hsba.saturation);
    EXPECT_DOUBLE_EQ(hsba.brightness, GetParam().hsba.brightness);
    EXPECT_DOUBLE_EQ(hsba.alpha, GetParam().hsba.alpha);
}

INSTANTIATE_TEST_SUITE_P(Cases, LightnessToBrightness,
    ::testing::Values(LightnessCase { { 0.3, 0.7, 1, 1 }, { 0.3, 0, 1, 1 } }, // white
        LightnessCase { { 0.3, 0.7, 0, 0.5 }, { 0.3, 0, 0, 0.5 } }, // black, no division by zero
        LightnessCase { { 0.6, 0.5, 0.5, 1 }, { 0.6, 2.0 / 3, 0.75, 1 } },
        LightnessCase { { 0, 1, 0.5, 1 }, { 0, 1, 1, 1 } }, LightnessCase { { 0, 1, 0.75, 1 }, { 0, 0.5, 1, 1 } }));

TEST(ColorConversions, BrightnessToLightnessOfWhiteBlackAndRed)
{
    expectNear(hsla(QColor::fromRgbF(1, 1, 1, 1)), { 0, 0, 1, 1 });
    expectNear(hsla(QColor::fromRgbF(0, 0, 0, 1)), { 0, 0, 0, 1 });
    expectNear(hsla(QColor::fromRgbF(1, 0, 0, 1)), { 0, 1, 0.5, 1 });
    EXPECT_EQ(toHSLA(HSBA { 0.5, 0, 1, 1 }).saturation, 0);
    EXPECT_EQ(toHSLA(HSBA { 0.5, 1, -0.0, 1 }).saturation, 0);
}

TEST(ColorConversions, HslaRoundTripsThroughAColor)
{
    for (const HSLA& components : { HSLA { 1.0 / 12, 0.5, 0.5, 1 }, HSLA { 5.0 / 12, 0.5, 0.5, 0.25 },
             HSLA { 0.75, 0.5, 0.5, 1 }, HSLA { 0.5, 0.3, 0.8, 1 } }) {
        expectNear(hsla(makeColor(components)), components);
    }
}

TEST(ColorConversions, RgbaOfAColor)
{
    const RGBA components { 0.2, 0.4, 0.6, 0.8 };
    const RGBA read = rgba(makeColor(components));
    EXPECT_NEAR(read.red, 0.2, tolerance);
    EXPECT_NEAR(read.green, 0.4, tolerance);
    EXPECT_NEAR(read.blue, 0.6, tolerance);
    EXPECT_NEAR(read.alpha, 0.8, tolerance);
    EXPECT_EQ(rgbaComponents(makeColor(components)), read);
    EXPECT_EQ(rgba(QColor()), (RGBA { 0, 0, 0, 0 }));
    EXPECT_EQ(hsla(QColor()), (HSLA { 0, 0, 0, 0 }));
}

TEST(ColorConversions, OpacityIsClampedAndNaNReadsAsZero)
{
    const QColor color = makeColor(RGBA { 1, std::nan(""), 0, 2 });
    ASSERT_TRUE(color.isValid());
    EXPECT_EQ(rgba(color), (RGBA { 1, 0, 0, 1 }));
}

TEST(ColorConversions, ColorsMadeFromHueEqualThoseMadeFromRgb)
{
    EXPECT_EQ(makeColor(HSLA { 0, 1, 0.5, 1 }), makeColor(RGBA { 1, 0, 0, 1 }));
    EXPECT_EQ(makeColor(HSLA { 1, 1, 0.5, 1 }), makeColor(RGBA { 1, 0, 0, 1 })); // hue 1 is hue 0
}

TEST(ColorConversions, PremultipliedBytesRoundHalvesUp)
{
    EXPECT_EQ(premultipliedRGBABytes(1, 0, 0, 0.5), (std::array<std::uint8_t, 4> { 128, 0, 0, 128 }));
    EXPECT_EQ(premultipliedRGBABytes(0.5, 0.25, 1, 1), (std::array<std::uint8_t, 4> { 128, 64, 255, 255 }));
    const std::uint32_t packed = premultipliedRGBA32(makeColor(RGBA { 1, 0, 0, 0.5 }));
    EXPECT_EQ(packed & 0xFF, 128u);
    EXPECT_EQ(packed >> 24, 128u);
    EXPECT_EQ((packed >> 8) & 0xFFFF, 0u);
}

TEST(ColorConversions, PremultipliedBytesClampOutsideTheRange)
{
    EXPECT_EQ(premultipliedRGBABytes(2, -1, std::nan(""), 1), (std::array<std::uint8_t, 4> { 255, 0, 0, 255 }));
}

} // namespace
