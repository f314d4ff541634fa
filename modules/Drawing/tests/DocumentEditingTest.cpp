// Frames, element edits, selection, arrange targets, node selection and handle moves of a document.
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

class DocumentEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingVersionManager::shared().reset();
        DrawingThumbnailCache::shared().needsUpdate.clear();
    }

    static model::DrawingElementWrapper element(int n) { return square(10.0 * n, 0, 5); }
    static Wrappers elements(int count)
    {
        Wrappers result;
        for (int n = 0; n < count; ++n) {
            result.push_back(element(n));
        }
        return result;
    }
    static std::vector<model::Drawing> drawings(int count)
    {
        std::vector<model::Drawing> result;
        for (int n = 0; n < count; ++n) {
            result.push_back(drawingOf(Wrappers { element(n) }));
        }
        return result;
    }
    static void expectChanged(const model::Drawing& before, const model::Drawing& after)
    {
        EXPECT_EQ(after.id, before.id);
        EXPECT_NE(after.version, before.version);
        EXPECT_EQ(after.bounds, bounds(elementsOf(after)));
        EXPECT_TRUE(thumbnailMarked(before));
    }
};

TEST_F(DocumentEditingTest, DeletingDrawingsKeepsTheSelectedDrawing)
{
    struct Case {
        std::int64_t selected, deleted, expected;
        bool selectionCleared;
    };
    for (const auto& c : { Case { 3, 1, 2, false }, Case { 3, 4, 3, false }, Case { 3, 3, 3, true },
             Case { 4, 4, 3, true }, Case { 0, 0, 0, true } }) {
        const auto document = documentOf(drawings(5), c.selected, IndexSet { 0 });
        const auto next = deletingDrawing(document, c.deleted);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->drawingSequence.drawings.size(), 4u);
        EXPECT_EQ(next->selectedDrawingIndex, c.expected) << c.selected << " less " << c.deleted;
        EXPECT_EQ(!next->selectedElementIndexSet, c.selectionCleared);
    }
    const auto single = documentOf(drawings(1));
    for (const std::int64_t index : { -1, 0, 1 }) {
        EXPECT_FALSE(deletingDrawing(single, index));
    }
    EXPECT_FALSE(deletingDrawing(documentOf(drawings(5)), 5));
}

TEST_F(DocumentEditingTest, InsertingAndSelectingDrawings)
{
    const auto document = documentOf(drawings(3), 1, IndexSet { 0 });
    const auto added = drawingOf(Wrappers {});
    const auto appended = insertingDrawing(document, added, 3);
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->selectedDrawingIndex, 3);
    EXPECT_EQ(appended->drawingSequence.drawings.back().id, added.id);
    EXPECT_FALSE(appended->selectedElementIndexSet);
    EXPECT_FALSE(insertingDrawing(document, added, 4));
    EXPECT_FALSE(insertingDrawing(document, added, -1));

    EXPECT_EQ(selectingDrawing(document, 1).selectedElementIndexSet, IndexSet { 0 }) << "already selected";
    const auto other = selectingDrawing(document, 2);
    EXPECT_EQ(other.selectedDrawingIndex, 2);
    EXPECT_FALSE(other.selectedElementIndexSet);
    EXPECT_EQ(selectingDrawing(document, 3).selectedDrawingIndex, 1);
}

TEST_F(DocumentEditingTest, AddingAndPastingSelectTheNewElements)
{
    const auto one = addingElementToSelectedDrawing(documentWith({}), element(0));
    EXPECT_EQ(elementsOf(drawingAt(one)).size(), 1u);
    EXPECT_EQ(one.selectedElementIndexSet, IndexSet { 0 });

    const auto document = documentWith(elements(4), IndexSet { 1 });
    const auto pasted = addingElementsToSelectedDrawing(document, elements(3));
    EXPECT_EQ(pasted.selectedElementIndexSet, (IndexSet { 4, 5, 6 }));
    expectChanged(drawingAt(document), drawingAt(pasted));
    EXPECT_EQ(addingElementsToSelectedDrawing(document, {}).selectedElementIndexSet, IndexSet {});

    auto none = document;
    none.selectedDrawingIndex = 7;
    EXPECT_EQ(addingElementToSelectedDrawing(none, element(1)), none);
}

TEST_F(DocumentEditingTest, SelectionQueriesSkipMissingElements)
{
    const auto document = documentWith(elements(5), IndexSet { 7 });
    EXPECT_EQ(selectedElements(document), Wrappers {});
    EXPECT_EQ(settingFillColorFromSelection(document), document);
    EXPECT_FALSE(selectedElements(documentWith(elements(5))));

    const auto picked
        = settingFillColorFromSelection(documentWith({ square(0, 0, 1, Qt::green), element(1) }, IndexSet { 0 }));
    EXPECT_EQ(picked.fillColor, model::Color::solid(Qt::green));
}

TEST_F(DocumentEditingTest, TheFillColourComesFromTheTopmostSelectedShape)
{
    const model::Symbol group { { square(0, 0, 1, Qt::green), square(2, 0, 1, Qt::blue) } };
    const struct {
        const char* name;
        Wrappers elements;
        IndexSet selection;
        QColor expected;
    } cases[] = {
        { "the last selected element", { square(0, 0, 1, Qt::green), square(2, 0, 1, Qt::red),
              square(4, 0, 1, Qt::blue) }, IndexSet { 0, 2 }, Qt::blue },
        { "a group's last shape", { square(0, 0, 1, Qt::red), group }, IndexSet { 1 }, Qt::blue },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingFillColorFromSelection(documentWith(c.elements, c.selection)).fillColor,
            model::Color::solid(c.expected))
            << c.name;
    }
}

TEST_F(DocumentEditingTest, ArrangeTargets)
{
    using Arrange = std::optional<model::DrawingSequenceDocument> (*)(const model::DrawingSequenceDocument&);
    struct Case {
        Arrange arrange;
        IndexSet selection;
        std::optional<IndexSet> expected;
    };
    const Case cases[] = {
        { bringingSelectedElementsToFront, { 1, 3 }, IndexSet { 3, 4 } },
        { sendingSelectedElementsToBack, { 1, 3 }, IndexSet { 0, 1 } },
        { bringingSelectedElementsForward, { 1, 3 }, IndexSet { 2, 4 } },
        { sendingSelectedElementsBackward, { 1, 3 }, IndexSet { 0, 2 } },
        { bringingSelectedElementsForward, { 3, 4 }, std::nullopt },
        { sendingSelectedElementsBackward, { 0, 1 }, std::nullopt },
        { bringingSelectedElementsToFront, {}, std::nullopt },
    };
    for (const auto& c : cases) {
        const auto document = documentWith(elements(5), c.selection);
        const auto next = c.arrange(document);
        ASSERT_EQ(next.has_value(), c.expected.has_value());
        if (next) {
            EXPECT_EQ(next->selectedElementIndexSet, c.expected);
            const auto& moved = elementsOf(drawingAt(*next));
            std::size_t k = 0;
            for (const auto target : *c.expected) {
                EXPECT_EQ(moved[static_cast<std::size_t>(target)],
                    element(static_cast<int>(*std::next(c.selection.begin(), static_cast<std::ptrdiff_t>(k++)))));
            }
            expectChanged(drawingAt(document), drawingAt(*next));
        }
    }
}

TEST_F(DocumentEditingTest, ElementEditsAndTheirSelections)
{
    const auto document = documentWith(elements(3), IndexSet { 0, 2 });
    const auto deleted = deletingSelectedElements(document);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(elementsOf(drawingAt(*deleted)), Wrappers { element(1) });
    EXPECT_FALSE(deleted->selectedElementIndexSet);

    const auto duplicated = duplicatingSelectedElements(document);
    ASSERT_TRUE(duplicated);
    EXPECT_EQ(duplicated->selectedElementIndexSet, (IndexSet { 3, 4 }));

    const auto grouped = groupingSelectedElements(document);
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->selectedElementIndexSet, IndexSet { 0 });
    EXPECT_FALSE(groupingSelectedElements(documentWith(elements(3), IndexSet { 1 })));

    const auto flipped = flippingSelectedElements(document, true);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->selectedElementIndexSet, document.selectedElementIndexSet);
    expectChanged(drawingAt(document), drawingAt(*flipped));

    for (const auto& empty : { documentWith(elements(3)), documentWith(elements(3), IndexSet {}) }) {
        EXPECT_FALSE(deletingSelectedElements(empty));
        EXPECT_FALSE(duplicatingSelectedElements(empty));
        EXPECT_FALSE(flippingSelectedElements(empty, false));
    }

    const auto replaced = settingSelectedDrawingElements(document, elements(1));
    EXPECT_EQ(replaced.selectedElementIndexSet, document.selectedElementIndexSet);
    expectChanged(drawingAt(document), drawingAt(replaced));
}

TEST_F(DocumentEditingTest, SelectAllAndNoneLeaveDrawingsAlone)
{
    const auto document = documentWith(elements(3), IndexSet { 1 });
    const auto all = selectingAllElements(document);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->selectedElementIndexSet, (IndexSet { 0, 1, 2 }));
    EXPECT_EQ(drawingAt(*all).version, drawingAt(document).version);
    EXPECT_FALSE(selectingAllElements(*all));
    EXPECT_FALSE(selectingAllElements(documentWith({})));

    EXPECT_FALSE(deselectingElements(documentWith(elements(3))));
    const auto none = deselectingElements(documentWith(elements(3), IndexSet {}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->selectedElementIndexSet);
    EXPECT_TRUE(DrawingThumbnailCache::shared().needsUpdate.empty());
}

TEST_F(DocumentEditingTest, SelectableNodeAddresses)
{
    model::Shape sixNodes;
    sixNodes.paths = { graphics::testing::regularPolygon(0, 0, 10, 6) };
    const model::Symbol group { { element(0), square(20, 20, 4) } };
    const Wrappers drawingElements { element(0), group, sixNodes };
    struct Case {
        NodeAddress address;
        IndexSet selection;
        bool selectable;
    };
    const Case cases[] = {
        { { 2, 0, 5 }, { 2 }, true },
        { { 2, 0, 6 }, { 2 }, false },
        { { 2, 0, 5 }, { 1 }, false },
        { { 2, 1, 0 }, { 2 }, false },
        { { 2, 0 }, { 2 }, false },
        { { 1, 1, 0, 3 }, { 1 }, true },
        { { 1, 1, 0, 4 }, { 1 }, false },
        { { 1, 1, 0 }, { 1 }, false },
        { { 1 }, { 1 }, false },
        { {}, { 1 }, false },
        { { -1, 0, 0 }, { 1 }, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSelectableNodeAddress(c.address, drawingElements, c.selection), c.selectable)
            << testing::PrintToString(c.address);
    }

    const auto document = documentWith(drawingElements, IndexSet { 2 });
    EXPECT_EQ(settingSelectedNodeAddresses(document, std::vector<NodeAddress> {}).selectedNodeAddresses,
        std::vector<NodeAddress> {});
    EXPECT_EQ(settingSelectedNodeAddresses(document, std::vector<NodeAddress> { { 1, 0, 0, 0 } }), document);
    const auto selected = settingSelectedNodeAddresses(document, std::vector<NodeAddress> { { 2, 0, 1 } });
    EXPECT_EQ(selected.selectedNodeAddresses, (std::vector<NodeAddress> { { 2, 0, 1 } }));
    EXPECT_FALSE(settingSelectedNodeAddresses(selected, std::nullopt).selectedNodeAddresses);
}

TEST_F(DocumentEditingTest, MovingANodeHandleOfASelectedNode)
{
    auto document = documentWith({ square(0, 0, 10) }, IndexSet { 0 });
    document.selectedNodeAddresses = std::vector<NodeAddress> { { 0, 0, 1 } };
    EXPECT_EQ(
        movingNodeHandle(document, { 0, 0, 2 }, graphics::NodeHandleType::outHandle, std::nullopt, { 3, 3 }), document);
    const auto moved = movingNodeHandle(
        document, { 0, 0, 1 }, graphics::NodeHandleType::outHandle, graphics::Point { 1, 1 }, { 3, 3 });
    const auto& node = elementsOf(drawingAt(moved))[0].shape()->paths[0].nodes[1];
    ASSERT_TRUE(node.outHandle);
    EXPECT_EQ(node.outHandle->x, 3);
    EXPECT_EQ(moved.selectedNodeAddresses, document.selectedNodeAddresses);
    expectChanged(drawingAt(document), drawingAt(moved));
}

} // namespace
