#include <Model/PersistentStoreId.hpp>

#include <QString>

#include <gtest/gtest.h>

namespace model {
namespace {

// Stands in for the object store's identifiers: comparable values.
struct StoredObjectId {
    int row = 0;
    friend bool operator==(const StoredObjectId&, const StoredObjectId&) = default;
};

TEST(PersistentStoreId, EmptyIdentifiersAreEqual)
{
    const auto a = PersistentStoreId::make();
    const auto b = PersistentStoreId::make();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isEmpty());
    EXPECT_EQ(*a, *b);
}

TEST(PersistentStoreId, Comparison)
{
    const auto empty = PersistentStoreId::make();
    const auto row1 = PersistentStoreId::make(StoredObjectId { 1 });
    const auto alsoRow1 = PersistentStoreId::make(StoredObjectId { 1 });
    const auto row2 = PersistentStoreId::make(StoredObjectId { 2 });
    const auto otherKind = PersistentStoreId::make(QStringLiteral("1"));
    EXPECT_FALSE(*empty == *row1);
    EXPECT_FALSE(*row1 == *empty);
    EXPECT_TRUE(*row1 == *alsoRow1);
    EXPECT_FALSE(*row1 == *row2);
    EXPECT_FALSE(*row1 == *otherKind);
    EXPECT_FALSE(*otherKind == *row1);
}

TEST(PersistentStoreId, AValueThatIsNoObjectIdentifierEqualsNothing)
{
    PersistentStoreId text;
    text.setId(QStringLiteral("p1"));
    PersistentStoreId number;
    number.setId(7);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text == text);
    EXPECT_FALSE(number == number);
    EXPECT_FALSE(text == PersistentStoreId());
    EXPECT_EQ(text.objectIdentifier<QString>(), nullptr);
}

TEST(PersistentStoreId, FillingInLaterIsSeenByEverySharer)
{
    const auto shared = PersistentStoreId::make();
    const auto copy = shared;
    const auto stored = PersistentStoreId::make(StoredObjectId { 5 });
    EXPECT_FALSE(*copy == *stored);
    shared->setObjectIdentifier(StoredObjectId { 5 });
    EXPECT_TRUE(*copy == *stored);
    ASSERT_NE(copy->objectIdentifier<StoredObjectId>(), nullptr);
    EXPECT_EQ(copy->objectIdentifier<StoredObjectId>()->row, 5);

    shared->setId({});
    EXPECT_TRUE(copy->isEmpty());
}

} // namespace
} // namespace model
