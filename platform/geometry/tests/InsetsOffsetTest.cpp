#include <platform/geometry/EdgeInsets.hpp>
#include <platform/geometry/Offset.hpp>

#include <gtest/gtest.h>

using platform::geometry::EdgeInsets;
using platform::geometry::Offset;
using platform::hashing::hashOf;

TEST(EdgeInsets, EqualityAndHashFollowFieldOrder)
{
    const EdgeInsets insets { 0.1, 0.2, 0.5, 0.9 };
    EXPECT_EQ(insets, (EdgeInsets { 0.1, 0.2, 0.5, 0.9 }));
    EXPECT_NE(insets, (EdgeInsets { 0.2, 0.1, 0.5, 0.9 }));
    EXPECT_NE(hashOf(insets), hashOf(EdgeInsets { 0.2, 0.1, 0.5, 0.9 }));

    platform::hashing::Hasher byHand;
    byHand.combineAll(0.1, 0.2, 0.5, 0.9);
    EXPECT_EQ(hashOf(insets), byHand.finalize());
}

TEST(EdgeInsets, NegativeZeroHashesLikeZero)
{
    const EdgeInsets positive { 0.0, 0.0, 1.0, 1.0 };
    const EdgeInsets negative { -0.0, -0.0, 1.0, 1.0 };
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(hashOf(positive), hashOf(negative));
}

TEST(Offset, EqualityAndHash)
{
    EXPECT_EQ((Offset { 1.0, -0.0 }), (Offset { 1.0, 0.0 }));
    EXPECT_EQ(hashOf(Offset { 1.0, -0.0 }), hashOf(Offset { 1.0, 0.0 }));
    EXPECT_NE(hashOf(Offset { 1.0, 2.0 }), hashOf(Offset { 2.0, 1.0 }));
}
