#include <Common/CollectionArrayEditing.hpp>
#include <Common/CollectionIndexPaths.hpp>
#include <Common/CollectionViewLayout.hpp>

#include <gtest/gtest.h>

#include <QListView>
#include <QStringListModel>

#include <memory>
#include <string>

using namespace common;

TEST(UtilitiesIndexSet, IndexPathsInSection)
{
    const auto paths = indexPaths(IndexSet { 5, 1, 3 }, 2);
    EXPECT_EQ(paths, (std::vector<IndexPath> { { 2, 1 }, { 2, 3 }, { 2, 5 } }));
    EXPECT_TRUE(indexPaths(IndexSet {}, 0).empty());
}

TEST(UtilitiesIndexSet, RangesDescription)
{
    struct Case {
        IndexSet indexes;
        std::optional<QString> prefix;
        QString expected;
    };
    const Case cases[] = {
        { { 1, 2, 3, 5, 7, 8 }, std::nullopt, "[1 - 3], 5, [7 - 8]" },
        { { 4 }, QString("rows: "), "rows: 4" },
        { { 4, 5 }, std::nullopt, "[4 - 5]" },
        { {}, QString("rows: "), "" },
        { { -2, -1, 0, 10 }, std::nullopt, "[-2 - 0], 10" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rangesDescription(c.indexes, c.prefix), c.expected);
    }
}

TEST(UtilitiesArrays, ValueFormsLeaveTheReceiverAlone)
{
    const std::vector<std::string> abc { "a", "b", "c" };
    EXPECT_EQ(replacingElement(abc, 1, std::string("x")), (std::vector<std::string> { "a", "x", "c" }));
    EXPECT_EQ(removingElement(abc, 0), (std::vector<std::string> { "b", "c" }));
    EXPECT_EQ(insertingElement(abc, std::string("x"), 3), (std::vector<std::string> { "a", "b", "c", "x" }));
    EXPECT_EQ(insertingElement(abc, std::string("x"), 0), (std::vector<std::string> { "x", "a", "b", "c" }));
    EXPECT_EQ(movingElement(abc, 0, 2), (std::vector<std::string> { "b", "c", "a" }));
    EXPECT_EQ(movingElement(abc, 2, 0), (std::vector<std::string> { "c", "a", "b" }));
    EXPECT_EQ(abc, (std::vector<std::string> { "a", "b", "c" }));
}

TEST(UtilitiesArrays, PositionsOutsideTheArrayThrow)
{
    const std::vector<int> values { 1, 2, 3 };
    EXPECT_THROW(replacingElement(values, 3, 0), std::out_of_range);
    EXPECT_THROW(removingElement(values, 3), std::out_of_range);
    EXPECT_THROW(insertingElement(values, 0, 4), std::out_of_range);
    EXPECT_THROW(movingElement(values, 0, 3), std::out_of_range);
    EXPECT_THROW(movingElement(values, 3, 0), std::out_of_range);
    EXPECT_THROW(removingElement(std::vector<int> {}, 0), std::out_of_range);
}

TEST(UtilitiesArrays, RemoveElementsAtPositions)
{
    struct Case {
        IndexSet positions;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { { 1, 3, 9 }, { "a", "c", "e" } },
        { {}, { "a", "b", "c", "d", "e" } },
        { { 5, 6 }, { "a", "b", "c", "d", "e" } },
        { { 0, 1, 2, 3, 4 }, {} },
        { { -1, 0, 4 }, { "b", "c", "d" } },
    };
    for (const Case& c : cases) {
        std::vector<std::string> values { "a", "b", "c", "d", "e" };
        removeElements(values, c.positions);
        EXPECT_EQ(values, c.expected);
    }
}

TEST(UtilitiesArrays, IdenticalRemovalUsesIdentityNotEquality)
{
    const auto first = std::make_shared<int>(7);
    const auto twin = std::make_shared<int>(7); // equal value, different object
    std::vector<std::shared_ptr<int>> values { twin, first, first, twin };
    removeFirstIdentical(values, first);
    EXPECT_EQ(values, (std::vector<std::shared_ptr<int>> { twin, first, twin }));
    removeAllIdentical(values, twin);
    EXPECT_EQ(values, (std::vector<std::shared_ptr<int>> { first }));
    removeFirstIdentical(values, std::make_shared<int>(7));
    EXPECT_EQ(values.size(), 1u);
}

TEST(UtilitiesArrays, IsNilOrEmpty)
{
    EXPECT_TRUE(isNilOrEmpty(std::optional<std::vector<int>>()));
    EXPECT_TRUE(isNilOrEmpty(std::optional<std::vector<int>>(std::vector<int> {})));
    EXPECT_FALSE(isNilOrEmpty(std::optional<std::vector<int>>(std::vector<int> { 1 })));
    EXPECT_TRUE(isNilOrEmpty(std::optional<QString>(QString())));
}

TEST(UtilitiesRectDifferences, StripsComeInDefinedOrder)
{
    struct Call {
        std::string kind;
        QRectF rect;
    };
    struct Case {
        QRectF oldRect, newRect;
        std::vector<Call> expected;
    };
    const Case cases[] = {
        { { 0, 0, 100, 100 }, { 0, 50, 100, 100 },
            { { "added", { 0, 100, 100, 50 } }, { "removed", { 0, 0, 100, 50 } } } },
        { { 0, 50, 100, 100 }, { 0, 0, 100, 100 },
            { { "added", { 0, 0, 100, 50 } }, { "removed", { 0, 100, 100, 50 } } } },
        { { 0, 0, 100, 100 }, { 0, 300, 100, 100 },
            { { "added", { 0, 300, 100, 100 } }, { "removed", { 0, 0, 100, 100 } } } },
        { { 0, 0, 100, 100 }, { 0, 0, 100, 100 }, {} },
        // Grown on both ends: two added strips, lower one first.
        { { 0, 20, 100, 60 }, { 0, 0, 100, 100 }, { { "added", { 0, 80, 100, 20 } }, { "added", { 0, 0, 100, 20 } } } },
        // Shrunk on both ends: two removed strips with the new rectangle's x and width.
        { { 0, 0, 100, 100 }, { 10, 20, 50, 60 },
            { { "removed", { 10, 80, 50, 20 } }, { "removed", { 10, 0, 50, 20 } } } },
    };
    for (const Case& c : cases) {
        std::vector<Call> calls;
        differencesBetweenRects(
            c.oldRect, c.newRect,
            [&](const QRectF& r) {
                calls.push_back({ "removed", r });
            },
            [&](const QRectF& r) {
                calls.push_back({ "added", r });
            });
        ASSERT_EQ(calls.size(), c.expected.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, c.expected[i].kind) << i;
            EXPECT_EQ(calls[i].rect, c.expected[i].rect) << i;
        }
    }
}

namespace {

class FixedLayout final : public CollectionLayout {
public:
    explicit FixedLayout(std::optional<std::vector<LayoutAttributes>> answer)
        : answer_(std::move(answer))
    {
    }
    std::optional<std::vector<LayoutAttributes>> layoutAttributesForElements(const QRectF&) const override
    {
        return answer_;
    }

private:
    std::optional<std::vector<LayoutAttributes>> answer_;
};

} // namespace

TEST(UtilitiesCollectionLayout, IndexPathsFollowTheLayoutsAnswer)
{
    using Category = LayoutAttributes::Category;
    const FixedLayout silent(std::nullopt);
    EXPECT_FALSE(indexPathsForElements(silent, QRectF(0, 0, 10, 10)));

    const FixedLayout mixed(std::vector<LayoutAttributes> { { { 1, 4 }, {}, Category::cell },
        { { 0, 0 }, {}, Category::supplementaryView }, { { 1, 2 }, {}, Category::decorationView } });
    EXPECT_EQ(
        *indexPathsForElements(mixed, QRectF(0, 0, 10, 10)), (std::vector<IndexPath> { { 1, 4 }, { 0, 0 }, { 1, 2 } }));
}

TEST(UtilitiesCollectionLayout, ItemViewRowsInContentCoordinates)
{
    QStringListModel model;
    QStringList rows;
    for (int i = 0; i < 100; ++i) {
        rows << QString::number(i);
    }
    model.setStringList(rows);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(200, 200);
    view.show();
    const ItemViewLayout layout(view);
    const int rowHeight = view.visualRect(model.index(0, 0)).height();
    ASSERT_GT(rowHeight, 0);

    const auto top = indexPathsForElements(layout, QRectF(0, 0, 200, rowHeight * 2 - 1));
    EXPECT_EQ(*top, (std::vector<IndexPath> { { 0, 0 }, { 0, 1 } }));

    view.scrollTo(model.index(60, 0), QAbstractItemView::PositionAtTop);
    // The same content rectangle still names rows 0 and 1, and rows further down are found by their content y.
    EXPECT_EQ(*indexPathsForElements(layout, QRectF(0, 0, 200, rowHeight * 2 - 1)), *top);
    EXPECT_EQ(
        *indexPathsForElements(layout, QRectF(0, rowHeight * 60 + 1, 200, 1)), (std::vector<IndexPath> { { 0, 60 } }));

    QListView empty;
    EXPECT_FALSE(indexPathsForElements(ItemViewLayout(empty), QRectF(0, 0, 10, 10)));
}
