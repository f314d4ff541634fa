#include <Common/ColorChooserTab.hpp>

#include <gtest/gtest.h>

namespace {

using namespace common;

TEST(ColorChooserTab, RawValuesAndIndexes)
{
    EXPECT_EQ(rawValue(ColorChooserTab::palette), QStringLiteral("palette"));
    EXPECT_EQ(rawValue(ColorChooserTab::ring), QStringLiteral("ring"));
    EXPECT_EQ(colorChooserTabFromRawValue(QStringLiteral("ring")), ColorChooserTab::ring);
    EXPECT_EQ(colorChooserTabFromRawValue(QStringLiteral("Ring")), std::nullopt);
    EXPECT_EQ(index(ColorChooserTab::ring), 1);
    EXPECT_EQ(colorChooserTabFromIndex(0), ColorChooserTab::palette);
    EXPECT_EQ(colorChooserTabFromIndex(2), std::nullopt);
    EXPECT_EQ(colorChooserTabFromIndex(-1), std::nullopt);
}

TEST(ColorChooserTab, TabsHashApart)
{
    platform::hashing::Hasher palette;
    hash(palette, ColorChooserTab::palette);
    platform::hashing::Hasher ring;
    hash(ring, ColorChooserTab::ring);
    EXPECT_NE(palette.finalize(), ring.finalize());
}

} // namespace
