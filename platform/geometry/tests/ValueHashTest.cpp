#include <platform/geometry/ValueHash.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace platform::geometry;
using platform::hashing::Hasher;

namespace {

template <typename T> std::uint64_t hashed(const T& value)
{
    Hasher hasher;
    hashValue(hasher, value);
    return hasher.finalize();
}

std::uint64_t fed(std::initializer_list<double> terms)
{
    Hasher hasher;
    for (double term : terms) {
        hasher.combine(term);
    }
    return hasher.finalize();
}

} // namespace

TEST(ValueHash, FeedsTermsInDefinedOrder)
{
    EXPECT_EQ(hashed(QPointF(1, 2)), fed({ 1, 2 }));
    EXPECT_EQ(hashed(QSizeF(3, 4)), fed({ 3, 4 }));
    EXPECT_EQ(hashed(QRectF(1, 2, 3, 4)), fed({ 1, 2, 3, 4 }));
    EXPECT_EQ(hashed(QTransform(1, 2, 3, 4, 5, 6)), fed({ 1, 2, 3, 4, 5, 6 }));
}

TEST(ValueHash, NegativeZeroHashesLikeZero)
{
    EXPECT_EQ(hashed(QPointF(-0.0, 0.0)), hashed(QPointF(0.0, -0.0)));
    EXPECT_EQ(hashed(QRectF(-0.0, 1, -0.0, 2)), hashed(QRectF(0.0, 1, 0.0, 2)));
    EXPECT_EQ(hashed(QTransform(1, -0.0, -0.0, 1, -0.0, 0)), hashed(QTransform()));
}

TEST(ValueHash, ExactEqualityIsNotFuzzy)
{
    const QPointF a(1.0, 1.0);
    const QPointF b(1.0 + 1e-13, 1.0);
    EXPECT_TRUE(a == b); // Qt's own comparison is fuzzy
    EXPECT_FALSE(exactlyEqual(a, b));
    EXPECT_TRUE(exactlyEqual(QPointF(-0.0, 0.0), QPointF(0.0, 0.0)));
    EXPECT_FALSE(exactlyEqual(QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1 + 1e-13)));
    EXPECT_FALSE(exactlyEqual(QTransform(1, 0, 0, 1, 0, 0), QTransform(1, 0, 0, 1, 0, 1e-13)));
    EXPECT_TRUE(exactlyEqual(QSizeF(2, 3), QSizeF(2, 3)));
}

TEST(ValueHash, WorksAsUnorderedSetFunctors)
{
    std::unordered_set<QPointF, ValueHash, ExactlyEqual> points { QPointF(1, 2), QPointF(-0.0, 0.0) };
    EXPECT_EQ(points.count(QPointF(1, 2)), 1u);
    EXPECT_EQ(points.count(QPointF(0.0, -0.0)), 1u);
    EXPECT_EQ(points.count(QPointF(2, 1)), 0u);
}
