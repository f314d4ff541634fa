#include <platform/photos/PhotoChangeDetails.hpp>

#include <gtest/gtest.h>

namespace {

using namespace platform::photos;

// Items named by letters; a higher day is newer and so comes first.
LibraryItem item(const char* name, int day, qint64 modified = 0)
{
    LibraryItem made;
    made.asset.localIdentifier = QString::fromLatin1(name);
    made.asset.mediaType = MediaType::image;
    made.asset.creationDate = QDateTime(QDate(2024, 1, day), QTime(12, 0), Qt::UTC);
    made.modified = modified;
    return made;
}

FetchResultPtr resultOf(const std::vector<LibraryItem>& items)
{
    return std::make_shared<const FetchResult>(AssetPredicate {}, items);
}

TEST(ChangeDetailsTest, ListsAreNewestFirstAndUntouchedResultsHaveNoDetails)
{
    const auto result = resultOf({ item("a", 1), item("b", 3), item("c", 2) });
    EXPECT_EQ(result->at(0).localIdentifier, QStringLiteral("b"));
    EXPECT_EQ(result->at(2).localIdentifier, QStringLiteral("a"));
    EXPECT_EQ(result->indexOf(QStringLiteral("c")), 1);

    const LibraryChange change({ item("a", 1), item("b", 3), item("c", 2) });
    EXPECT_FALSE(change.detailsFor(result).has_value());
}

TEST(ChangeDetailsTest, ReportsRemovedInsertedChangedAndMovedItems)
{
    struct Case {
        const char* name;
        std::vector<LibraryItem> before;
        std::vector<LibraryItem> after;
        std::vector<int> removed;
        std::vector<int> inserted;
        std::vector<int> changed;
        std::vector<std::pair<int, int>> moves;
    };
    const std::vector<Case> cases {
        { "insert at the top", { item("a", 1), item("b", 2) }, { item("a", 1), item("b", 2), item("n", 9) }, {}, { 0 },
            {}, {} },
        { "remove the middle", { item("a", 1), item("b", 2), item("c", 3) }, { item("a", 1), item("c", 3) }, { 1 },
            {}, {}, {} },
        { "rewritten file", { item("a", 1), item("b", 2) }, { item("a", 1, 5), item("b", 2) }, {}, {}, { 1 }, {} },
        { "newer date moves up", { item("a", 1), item("b", 2), item("c", 3) },
            { item("a", 4), item("b", 2), item("c", 3) }, {}, {}, { 0 }, { { 2, 0 } } },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto before = resultOf(testCase.before);
        const auto details = LibraryChange(testCase.after).detailsFor(before);
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->removedIndexes, testCase.removed);
        EXPECT_EQ(details->insertedIndexes, testCase.inserted);
        EXPECT_EQ(details->changedIndexes, testCase.changed);
        EXPECT_EQ(details->moves, testCase.moves);
        EXPECT_TRUE(details->hasIncrementalChanges);
    }
}

TEST(ChangeDetailsTest, AResultOnlySeesItsOwnItems)
{
    const auto videos = std::make_shared<const FetchResult>(
        [](const LibraryItem& entry) { return entry.asset.mediaType == MediaType::video; },
        std::vector<LibraryItem> { item("a", 1) });
    EXPECT_TRUE(videos->isEmpty());
    const LibraryChange change({ item("a", 1), item("b", 2) });
    EXPECT_FALSE(change.detailsFor(videos).has_value()) << "a new photo leaves the video list alone";
}

TEST(ChangeDetailsTest, TooManyChangesAskForAReload)
{
    std::vector<LibraryItem> many;
    for (int index = 0; index < 600; ++index) {
        LibraryItem entry = item("x", 1);
        entry.asset.localIdentifier = QString::number(index);
        many.push_back(entry);
    }
    const auto details = LibraryChange(many).detailsFor(resultOf({}));
    ASSERT_TRUE(details.has_value());
    EXPECT_FALSE(details->hasIncrementalChanges);
}

} // namespace
