#include <HelpView/FloatingViewPosition.hpp>

#include <gtest/gtest.h>

namespace help_view {
namespace {

TEST(FloatingViewPositionTest, FloatingPointsTakePartInEquality)
{
    const auto here = FloatingViewPosition::undocked(QPointF(10, 20));
    EXPECT_EQ(here, FloatingViewPosition::undocked(QPointF(10, 20)));
    EXPECT_NE(here, FloatingViewPosition::undocked(QPointF(10, 21)));
    EXPECT_NE(FloatingViewPosition::undocked(QPointF(10, 20.0001)), here);
    for (const auto& fixed : { FloatingViewPosition::cornerBottomLeft(), FloatingViewPosition::cornerBottomRight(),
             FloatingViewPosition::cornerTopLeft(), FloatingViewPosition::cornerTopRight(),
             FloatingViewPosition::dockedLeft(), FloatingViewPosition::dockedRight() }) {
        EXPECT_NE(here, fixed);
        EXPECT_TRUE(fixed.isFixed());
        EXPECT_EQ(fixed, fixed);
    }
    EXPECT_EQ(FloatingViewPosition::unplaced(), FloatingViewPosition::unplaced());
    EXPECT_TRUE(FloatingViewPosition::unplaced().isUnplaced());
    EXPECT_FALSE(here.isFixed());
}

TEST(FloatingViewPositionTest, OnlyTheTwoExactTextsGiveAPosition)
{
    EXPECT_EQ(FloatingViewPosition::fromText(QStringLiteral("dockedLeft")), FloatingViewPosition::dockedLeft());
    EXPECT_EQ(FloatingViewPosition::fromText(QStringLiteral("dockedRight")), FloatingViewPosition::dockedRight());
    for (const char* text : { "DockedRight", "dockedright", "dockedRigh", "dockedRightt", "", "cornerTopLeft" }) {
        EXPECT_FALSE(FloatingViewPosition::fromText(QString::fromLatin1(text))) << text;
    }
    EXPECT_FALSE(FloatingViewPosition::fromText(std::nullopt));
}

} // namespace
} // namespace help_view
