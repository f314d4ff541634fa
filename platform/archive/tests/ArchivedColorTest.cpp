#include <platform/archive/ArchivedColor.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::archive::ArchivedColor;

// A colour drawn from its archived components and archived again from what is drawn must come back the same:
// otherwise each save of an unchanged document would move it.
TEST(ArchivedColor, DrawingColorsSettleAfterOneConversion)
{
    const struct {
        const char* name;
        ArchivedColor color;
    } cases[] = {
        { "in range", { 0.2, 0.4, 0.6, 0.8 } },
        { "just above one, rounding into range", { 1.0001, 0.4999, 0.25, 1 } },
        { "just below zero", { -0.0001, 0.5, 1, 1 } },
        { "wide gamut", { 1.00044, 0.227608, 0.186702, 1 } },
        { "past the largest 16-bit float", { 0, 1, 690001.58, 1 } },
        { "past every float", { -1e300, 1e300, 0.5, 0.5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor drawn = c.color.toQColor();
        ASSERT_TRUE(drawn.isValid());
        float components[4] {};
        drawn.getRgbF(&components[0], &components[1], &components[2], &components[3]);
        for (const float component : components) {
            EXPECT_TRUE(std::isfinite(component));
        }
        EXPECT_EQ(ArchivedColor::fromQColor(drawn).toQColor(), drawn);
    }
}

TEST(ArchivedColor, InvalidColorsHaveNoFiniteComponents)
{
    const ArchivedColor none = ArchivedColor::fromQColor(QColor());
    EXPECT_TRUE(std::isnan(none.red));
    EXPECT_FALSE(none.toQColor().isValid());
    EXPECT_EQ(ArchivedColor::fromQColor(QColor(255, 0, 0, 51)), (ArchivedColor { 1, 0, 0, 51.0f / 255.0f }));
}

} // namespace
