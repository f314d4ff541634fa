// Element selection, recolouring, node edits with the selection remap, ungrouping and the hit tests.
#include "DocumentFixtures.hpp"

#include <Drawing/HitTesting.hpp>
#include <Drawing/NodeEditing.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace drawing;
using namespace drawing_test;
using Addresses = std::vector<NodeAddress>;

class NodeEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingVersionManager::shared().reset();
        DrawingThumbnailCache::shared().needsUpdate.clear();
    }

    static model::DrawingSequenceDocument withNodes(Wrappers elements, IndexSet selection, Addresses nodes)
    {
        auto document = documentWith(std::move(elements), std::move(selection));
        document.selectedNodeAddresses = std::move(nodes);
        return document;
    }
    static Addresses allNodes(std::int64_t element)
    {
        return { { element, 0, 0 }, { element, 0, 1 }, { element, 0, 2 }, { element, 0, 3 } };
    }
};

TEST_F(NodeEditingTest, SettingTheElementSelection)
{
    auto document = withNodes({ square(0, 0, 1), square(5, 0, 1) }, { 0 }, { { 0, 0, 0 } });
    const auto empty = settingSelectedElementIndexSet(document, IndexSet {});
    EXPECT_EQ(empty.selectedElementIndexSet, IndexSet {});
    EXPECT_FALSE(empty.selectedNodeAddresses);
    EXPECT_EQ(settingSelectedElementIndexSet(document, IndexSet { 2 }), document) << "the count itself is refused";
    EXPECT_EQ(settingSelectedElementIndexSet(document, IndexSet { 1 }).selectedElementIndexSet, IndexSet { 1 });

    document.selectedDrawingIndex = 4;
    EXPECT_EQ(settingSelectedElementIndexSet(document, IndexSet { 0 }), document);
    EXPECT_FALSE(settingSelectedElementIndexSet(document, std::nullopt).selectedElementIndexSet);
    EXPECT_EQ(settingSelectedElementIndexSet(document, IndexSet {}).selectedElementIndexSet, IndexSet {});
}

TEST_F(NodeEditingTest, RecolouringNeedsASelection)
{
    const auto unselected = documentWith({ square(0, 0, 1) }, IndexSet {});
    EXPECT_EQ(applyingFillColorToSelectedElements(unselected), unselected);
    EXPECT_TRUE(DrawingThumbnailCache::shared().needsUpdate.empty());

    const auto document = documentWith({ square(0, 0, 1), square(5, 0, 1) }, IndexSet { 1 });
    const auto colored = applyingFillColorToSelectedElements(document);
    EXPECT_EQ(elementsOf(drawingAt(colored))[1].shape()->color, document.fillColor);
    EXPECT_EQ(elementsOf(drawingAt(colored))[0], elementsOf(drawingAt(document))[0]);
    EXPECT_NE(drawingAt(colored).version, drawingAt(document).version);
}

TEST_F(NodeEditingTest, NodeEditsNeedSelectedNodes)
{
    for (const auto& nodes : { std::optional<Addresses>(), std::optional(Addresses {}) }) {
        auto document = documentWith({ square(0, 0, 1) }, IndexSet { 0 });
        document.selectedNodeAddresses = nodes;
        EXPECT_EQ(translatingSelectedNodes(document, 1, 1), document);
        EXPECT_FALSE(smoothingSelectedNodes(document));
        EXPECT_FALSE(corneringSelectedNodes(document));
        EXPECT_FALSE(deletingSelectedNodes(document));
    }

    const auto document = withNodes({ square(0, 0, 10) }, { 0 }, { { 0, 0, 2 } });
    const auto moved = translatingSelectedNodes(document, 5, -1);
    const auto& node = elementsOf(drawingAt(moved))[0].shape()->paths[0].nodes[2];
    const auto& before = elementsOf(drawingAt(document))[0].shape()->paths[0].nodes[2];
    EXPECT_EQ(node.point.x, before.point.x + 5);
    EXPECT_EQ(node.point.y, before.point.y - 1);
    EXPECT_EQ(moved.selectedNodeAddresses, document.selectedNodeAddresses);
    EXPECT_EQ(moved.selectedElementIndexSet, document.selectedElementIndexSet);
    EXPECT_NE(drawingAt(moved).bounds, drawingAt(document).bounds);
    EXPECT_TRUE(smoothingSelectedNodes(document));
    EXPECT_TRUE(corneringSelectedNodes(document));
}

TEST_F(NodeEditingTest, DeletingNodesRemapsTheSelectionByPosition)
{
    const auto a = square(0, 0, 10);
    const auto b = square(20, 0, 10);
    struct Case {
        const char* name;
        Wrappers elements;
        IndexSet selection;
        Addresses nodes;
        std::size_t remaining;
        std::optional<IndexSet> expected;
    };
    const Case cases[] = {
        { "lower deleted", { a, b }, { 0, 1 }, allNodes(0), 1, IndexSet { 0 } },
        { "all deleted", { a, b }, { 0, 1 },
            [] {
                auto nodes = allNodes(0);
                const auto more = allNodes(1);
                nodes.insert(nodes.end(), more.begin(), more.end());
                return nodes;
            }(),
            0, std::nullopt },
        // A duplicate above an unselected equal original keeps its own row.
        { "duplicates", { a, b, a }, { 2 }, { { 1, 0, 0 } }, 3, IndexSet { 2 } },
        { "duplicate above its original", { a, a, b }, { 1 }, { { 2, 0, 0 } }, 3, IndexSet { 1 } },
    };
    for (const auto& c : cases) {
        const auto deleted = deletingSelectedNodes(withNodes(c.elements, c.selection, c.nodes));
        ASSERT_TRUE(deleted) << c.name;
        EXPECT_EQ(elementsOf(drawingAt(*deleted)).size(), c.remaining) << c.name;
        EXPECT_EQ(deleted->selectedElementIndexSet, c.expected) << c.name;
        EXPECT_FALSE(deleted->selectedNodeAddresses) << c.name;
    }
}

TEST_F(NodeEditingTest, Ungrouping)
{
    const model::Symbol group { { square(0, 0, 1), square(5, 0, 1) } };
    const auto document = withNodes({ square(9, 9, 1), group }, { 1 }, { { 1, 0, 0, 0 } });
    const auto ungrouped = ungroupingSelectedElements(document);
    ASSERT_TRUE(ungrouped);
    EXPECT_EQ(elementsOf(drawingAt(*ungrouped)).size(), 3u);
    EXPECT_EQ(ungrouped->selectedElementIndexSet, (IndexSet { 1, 2 }));
    EXPECT_FALSE(ungrouped->selectedNodeAddresses);
    EXPECT_FALSE(ungroupingSelectedElements(documentWith({ square(0, 0, 1) }, IndexSet { 0 })));
    EXPECT_FALSE(ungroupingSelectedElements(documentWith({ group }, IndexSet {})));
}

TEST_F(NodeEditingTest, TopmostElementIsTheUpperOneSelectedOrNot)
{
    const auto document = documentWith({ square(0, 0, 10), square(5, 5, 10), square(50, 0, 1) }, IndexSet { 0 });
    const auto hit = topmostElementContaining(document, { 7, 7 });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 1);
    EXPECT_EQ(hit->element, elementsOf(drawingAt(document))[1]);
    EXPECT_FALSE(topmostElementContaining(document, { 30, 30 }));
    auto none = document;
    none.selectedDrawingIndex = 1;
    EXPECT_FALSE(topmostElementContaining(none, { 7, 7 }));
}

TEST_F(NodeEditingTest, NearestNodeCandidatesAndTies)
{
    // Squares of side 10 at x 0 and x 20: the node (10, 0) of the first and (20, 0) of the second lie 5 from (15, 0).
    const Wrappers elements { square(0, 0, 10), square(20, 0, 10) };
    struct Case {
        const char* name;
        std::optional<IndexSet> selection;
        QPointF point;
        double radius;
        std::optional<std::int64_t> element;
    };
    const Case cases[] = {
        { "tie to the lower element", IndexSet { 0, 1 }, { 15, 0 }, 5, 0 },
        { "only selected elements", IndexSet { 1 }, { 15, 0 }, 5, 1 },
        { "nothing selected", std::nullopt, { 15, 0 }, 5, std::nullopt },
        { "exactly r from the box and the node", IndexSet { 0 }, { 13, 10 }, 3, 0 },
        { "beyond r", IndexSet { 0 }, { 13.01, 10 }, 3, std::nullopt },
        { "NaN point", IndexSet { 0, 1 }, { std::nan(""), 0 }, 5, std::nullopt },
    };
    for (const auto& c : cases) {
        const auto hit = nearestNode(documentWith(elements, c.selection), c.point, c.radius);
        ASSERT_EQ(hit.has_value(), c.element.has_value()) << c.name;
        if (hit) {
            EXPECT_EQ(hit->address.front(), *c.element) << c.name;
            EXPECT_LE(hit->distance, c.radius) << c.name;
            EXPECT_EQ(hit->address.size(), 3u) << c.name;
        }
    }
}

TEST_F(NodeEditingTest, HandlesOfSelectedNodesInBeforeOut)
{
    model::Shape shape;
    model::Node node { { 10, 10 }, model::FloatPoint { 7, 10 }, model::FloatPoint { 13, 10 } };
    shape.paths = { model::Path { { graphics::testing::corner(0, 0), node, graphics::testing::corner(20, 0) }, true } };
    shape.color = model::Color::solid(Qt::red);
    auto document = withNodes({ shape }, { 0 }, { { 0, 0, 1 } });

    const auto tie = nearestSelectedNodeHandle(document, { 10, 10 }, 5);
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->handle, graphics::NodeHandleType::inHandle);
    EXPECT_EQ(tie->address, (NodeAddress { 0, 0, 1 }));
    EXPECT_DOUBLE_EQ(tie->distance, 3);

    const auto out = nearestSelectedNodeHandle(document, { 14, 10 }, 5);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->handle, graphics::NodeHandleType::outHandle);

    document.selectedNodeAddresses = Addresses { { 0, 0, 0 } };
    EXPECT_FALSE(nearestSelectedNodeHandle(document, { 10, 10 }, 5)) << "the node is not selected";
    document.selectedNodeAddresses = std::nullopt;
    EXPECT_FALSE(nearestSelectedNodeHandle(document, { 10, 10 }, 5));
}

TEST_F(NodeEditingTest, NearestSegmentCarriesTheElementIndex)
{
    const auto document = documentWith({ square(0, 0, 10), square(20, 0, 10) }, IndexSet { 0, 1 });
    const auto hit = nearestSegment(document, { 25, -1 }, 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->address.front(), 1);
    EXPECT_NEAR(hit->distance, 1, 1e-9);
    EXPECT_FALSE(nearestSegment(documentWith({ square(0, 0, 10) }), { 5, -1 }, 2));
}

} // namespace
