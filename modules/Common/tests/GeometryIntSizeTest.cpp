#include <Common/GeometryIntSize.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using common::IntSize;

TEST(GeometryIntSize, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(IntSize::rounding(QSizeF(2.5, -2.5)), IntSize(3, -3));
    EXPECT_EQ(IntSize(QSizeF(1919.4, 1080.6)), IntSize(1919, 1081));
    EXPECT_EQ(IntSize(7, 9).toSizeF(), QSizeF(7, 9));
}

TEST(GeometryIntSize, RejectsDimensionsThatDoNotFit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QSizeF& size : { QSizeF(inf, 1), QSizeF(1, nan), QSizeF(1e19, 1), QSizeF(1, -1e19) }) {
        EXPECT_THROW(IntSize::rounding(size), std::domain_error);
    }
    EXPECT_EQ(IntSize::rounding(QSizeF(-9223372036854775808.0, 0)).width, std::numeric_limits<std::int64_t>::min());
}

TEST(GeometryIntSize, EqualityAndHash)
{
    using platform::hashing::hashOf;
    EXPECT_NE(IntSize(1, 2), IntSize(2, 1));
    EXPECT_EQ(hashOf(IntSize(1, 2)), hashOf(IntSize(1, 2)));
    EXPECT_NE(hashOf(IntSize(1, 2)), hashOf(IntSize(2, 1)));
}
