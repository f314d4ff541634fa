#include <Model/DataLocator.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

TEST(DataLocatorTest, CaseAndStringBothDecide)
{
    const auto local = DataLocator::localIdentifier("ABC/L0/001");
    EXPECT_NE(local, DataLocator::cloudIdentifier("ABC/L0/001"));
    EXPECT_NE(hashOf(local), hashOf(DataLocator::cloudIdentifier("ABC/L0/001")));
    EXPECT_EQ(DataLocator::resourceName("Prop.png"), DataLocator::resourceName("Prop.png"));
    EXPECT_EQ(hashOf(DataLocator::resourceName("Prop.png")), hashOf(DataLocator::resourceName("Prop.png")));
    EXPECT_NE(DataLocator::resourceName("Prop.png"), DataLocator::resourceName("prop.png"));
}

TEST(DataLocatorTest, CanonicallyEquivalentNamesAreEqualAndHashAlike)
{
    const auto composed = DataLocator::assetDirectoryFilename(QString::fromUtf8("caf\u00e9.jpg"));
    const auto decomposed = DataLocator::assetDirectoryFilename(QString::fromUtf8("cafe\u0301.jpg"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(hashOf(composed), hashOf(decomposed));
}

TEST(DataLocatorTest, PositionsAreFixed)
{
    const std::vector<DataLocator> all { DataLocator::localIdentifier("a"), DataLocator::resourceName("a"),
        DataLocator::assetDirectoryFilename("a"), DataLocator::applicationSupport("a"),
        DataLocator::cloudIdentifier("a") };
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(all.size()); ++i) {
        EXPECT_EQ(all[i].index(), i);
        EXPECT_EQ(DataLocator::fromIndex(i, "a"), all[i]);
    }
    EXPECT_FALSE(DataLocator::fromIndex(-1, "a"));
    EXPECT_FALSE(DataLocator::fromIndex(5, "a"));
}

} // namespace
} // namespace model
