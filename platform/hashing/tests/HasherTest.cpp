#include <platform/hashing/Hasher.hpp>

#include <gtest/gtest.h>

namespace {

using platform::hashing::Hasher;
using platform::hashing::hashOf;

struct Pair {
    double a = 0;
    double b = 0;
    void hash(Hasher& hasher) const { hasher.combineAll(a, b); }
};

TEST(Hasher, NegativeZeroHashesLikeZero)
{
    EXPECT_EQ(hashOf(-0.0), hashOf(0.0));
    EXPECT_EQ(hashOf(-0.0f), hashOf(0.0f));
}

TEST(Hasher, OrderOfFieldsMatters)
{
    EXPECT_NE(hashOf(Pair{1, 2}), hashOf(Pair{2, 1}));
    EXPECT_EQ(hashOf(Pair{1, 2}), hashOf(Pair{1, 2}));
}

TEST(Hasher, OptionalsAndListsFeedTheirShape)
{
    EXPECT_NE(hashOf(std::optional<int>{}), hashOf(std::optional<int>{0}));
    // The count keeps [[1],[2,3]] apart from [[1,2],[3]].
    EXPECT_NE(hashOf(std::vector<std::vector<int>>{{1}, {2, 3}}), hashOf(std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_NE(hashOf(std::string("ab")), hashOf(std::string("ba")));
}

} // namespace
