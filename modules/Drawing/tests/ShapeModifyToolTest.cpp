// The node modify tool's gestures as the store applies them: clicks, long presses, the choice a stroke makes
// when it begins, node drags and the node box.
#include "CanvasFixtures.hpp"
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingOperations.hpp>
#include <Drawing/NodeDrags.hpp>
#include <Drawing/ShapeModifyTool.hpp>
#include <Drawing/TransformTool.hpp>

#include <Graphics/NodeOperations.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using Addresses = std::vector<NodeAddress>;

// Square 0 at (0, 0) and square 1 at (200, 0), 100 wide; nodes run (x, y), (x + 100, y), (x + 100, 100), (x, 100).
model::DrawingSequenceDocument squares(std::optional<std::set<std::int64_t>> selection,
    std::optional<Addresses> nodes = std::nullopt, double viewScale = 1)
{
    auto document = documentWith({ square(0, 0, 100, Qt::red), square(200, 0, 100, Qt::green) }, selection);
    document.selectedNodeAddresses = std::move(nodes);
    document.viewScale = viewScale;
    document.fillColor = model::Color::solid(Qt::black);
    return document;
}

std::optional<DrawingState> applied(const DrawingReducer& reducer, const model::DrawingSequenceDocument& document)
{
    return reducer(DrawingModel { document, {}, std::nullopt });
}

// The view shows the canvas at the document's zoom.
std::optional<DrawingState> strokeBegan(const model::DrawingSequenceDocument& document, QPointF canvasPoint)
{
    const FixedCanvas canvas(document.viewScale);
    return applied(
        modifyStrokeBeganReducer(canvasPoint, canvas.canvasToViewTransform().map(canvasPoint), canvas), document);
}

TEST(ShapeModifyTool, AClickSelectsANodeInsertsOneOnASegmentOrChoosesTheElement)
{
    struct Case {
        const char* name;
        model::DrawingSequenceDocument document;
        QPointF at;
        std::optional<DrawingAction> action;
        std::optional<std::set<std::int64_t>> selection;
        std::optional<Addresses> nodes;
    };
    const Case cases[] = {
        { "an element with nothing selected", squares(std::nullopt), { 250, 50 },
            DrawingAction::elementSelectionModified, IndexSet { 1 }, std::nullopt },
        { "empty canvas with nothing selected", squares(std::nullopt), { 150, 300 }, std::nullopt, {}, {} },
        { "14 view points from a node", squares(IndexSet { 0 }, Addresses { { 0, 0, 2 } }), { 10, 10 },
            DrawingAction::nodeSelectionModified, IndexSet { 0 }, Addresses { { 0, 0, 0 } } },
        { "the same at zoom 2: 28 view points", squares(IndexSet { 0 }, std::nullopt, 2), { 10, 10 }, std::nullopt, {},
            {} },
        { "7 units at zoom 2", squares(IndexSet { 0 }, std::nullopt, 2), { 5, 5 }, DrawingAction::nodeSelectionModified,
            IndexSet { 0 }, Addresses { { 0, 0, 0 } } },
        { "14 view points at zoom 0.5: 28 units", squares(IndexSet { 0 }, std::nullopt, 0.5), { 20, 20 },
            DrawingAction::nodeSelectionModified, IndexSet { 0 }, Addresses { { 0, 0, 0 } } },
        { "12 view points from a segment", squares(IndexSet { 0 }), { 50, 12 }, DrawingAction::selectedElementsModified,
            IndexSet { 0 }, Addresses { { 0, 0, 1 } } },
        { "17 view points from it, no node selected", squares(IndexSet { 0 }), { 50, 17 }, std::nullopt, {}, {} },
        { "17 view points from it, a node selected", squares(IndexSet { 0 }, Addresses { { 0, 0, 2 } }), { 50, 17 },
            DrawingAction::elementSelectionModified, IndexSet { 0 }, std::nullopt },
        { "empty canvas with an element selected", squares(IndexSet { 0 }), { 150, 300 },
            DrawingAction::elementSelectionModified, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto state = applied(modifyTapReducer(c.at), c.document);
        ASSERT_EQ(state.has_value(), c.action.has_value()) << c.name;
        if (!state) {
            continue;
        }
        EXPECT_EQ(state->action, *c.action) << c.name;
        EXPECT_EQ(state->model.document.selectedElementIndexSet, c.selection) << c.name;
        EXPECT_EQ(state->model.document.selectedNodeAddresses, c.nodes) << c.name;
        EXPECT_FALSE(state->model.hasScratch()) << c.name;
    }
    // The inserted node lies on the segment at the nearest point.
    const auto inserted = applied(modifyTapReducer({ 50, 12 }), squares(IndexSet { 0 }));
    const auto node = drawing::node(drawingAt(inserted->model.document), { 0, 0, 1 });
    ASSERT_TRUE(node);
    EXPECT_NEAR(node->point.x, 50, 1e-3);
    EXPECT_NEAR(node->point.y, 0, 1e-3);
}

TEST(ShapeModifyTool, ALongPressTogglesANodeOrAnElement)
{
    struct Case {
        const char* name;
        model::DrawingSequenceDocument document;
        QPointF at;
        std::optional<DrawingAction> action;
        std::optional<std::set<std::int64_t>> selection;
        std::optional<Addresses> nodes;
    };
    const Case cases[] = {
        { "a selected node", squares(IndexSet { 0 }, Addresses { { 0, 0, 0 }, { 0, 0, 2 } }), { 3, 3 },
            DrawingAction::nodeSelectionModified, IndexSet { 0 }, Addresses { { 0, 0, 2 } } },
        { "the last selected node", squares(IndexSet { 0 }, Addresses { { 0, 0, 0 } }), { 3, 3 },
            DrawingAction::nodeSelectionModified, IndexSet { 0 }, std::nullopt },
        { "an unselected node", squares(IndexSet { 0 }, Addresses { { 0, 0, 2 } }), { 3, 3 },
            DrawingAction::nodeSelectionModified, IndexSet { 0 }, Addresses { { 0, 0, 2 }, { 0, 0, 0 } } },
        { "a selected element drops its own nodes", squares(IndexSet { 0, 1 }, Addresses { { 0, 0, 2 }, { 1, 0, 1 } }),
            { 50, 50 }, DrawingAction::elementSelectionModified, IndexSet { 1 }, Addresses { { 1, 0, 1 } } },
        { "an unselected element keeps the nodes", squares(IndexSet { 0 }, Addresses { { 0, 0, 2 } }), { 250, 50 },
            DrawingAction::elementSelectionModified, (IndexSet { 0, 1 }), Addresses { { 0, 0, 2 } } },
        { "empty canvas", squares(IndexSet { 0 }), { 150, 300 }, std::nullopt, {}, {} },
    };
    for (const Case& c : cases) {
        const auto state = applied(modifyLongPressReducer(c.at), c.document);
        ASSERT_EQ(state.has_value(), c.action.has_value()) << c.name;
        if (!state) {
            continue;
        }
        EXPECT_EQ(state->action, *c.action) << c.name;
        EXPECT_EQ(state->model.document.selectedElementIndexSet, c.selection) << c.name;
        EXPECT_EQ(state->model.document.selectedNodeAddresses, c.nodes) << c.name;
    }
}

// A closed path whose first node at (0, 0) has an out handle at (15, 0); the next node sits at (30, 0).
model::DrawingSequenceDocument handleDocument(Addresses selectedNodes)
{
    model::Path path;
    path.isClosed = true;
    path.nodes = { graphics::makeNode({ 0, 0 }, {}, graphics::Point { 15, 0 }), graphics::makeNode({ 30, 0 }, {}, {}),
        graphics::makeNode({ 30, 300 }, {}, {}), graphics::makeNode({ 0, 300 }, {}, {}) };
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(Qt::red);
    auto document = documentWith({ shape, square(0, 1000, 5000) }, IndexSet { 0, 1 });
    document.selectedNodeAddresses = std::move(selectedNodes);
    return document;
}

TEST(ShapeModifyTool, AStrokeChoosesItsDragWhenItBegins)
{
    struct Case {
        const char* name;
        model::DrawingSequenceDocument document;
        QPointF at;
        const char* expected;
    };
    const Case cases[] = {
        { "a handle within reach, its node not the nearest", handleDocument({ { 0, 0, 0 } }), { 26, 0 }, "handle" },
        { "the nearer node selected", handleDocument({ { 0, 0, 0 }, { 0, 0, 1 } }), { 26, 0 }, "nodes" },
        { "the handle nearer than the selected node", handleDocument({ { 0, 0, 0 }, { 0, 0, 1 } }), { 17, 0 },
            "handle" },
        { "a node alone", handleDocument({}), { 0, 290 }, "nodes" },
        { "a long segment well inside", handleDocument({}), { 100, 1005 }, "segment" },
        { "a long segment too near its start", handleDocument({}), { 30, 1005 }, "nothing" },
        { "empty canvas with elements selected", handleDocument({ { 0, 0, 0 } }), { 500, 500 }, "node box" },
        { "empty canvas with nothing selected", squares(std::nullopt), { 150, 300 }, "element box" },
    };
    for (const Case& c : cases) {
        const auto state = strokeBegan(c.document, c.at);
        const std::string kind = !state                           ? "nothing"
            : scratchAs<DragHandleToolState>(state->model)        ? "handle"
            : scratchAs<DragNodesToolState>(state->model)         ? "nodes"
            : scratchAs<DragSegmentToolState>(state->model)       ? "segment"
            : scratchAs<NodeSelectionBoxToolState>(state->model)  ? "node box"
            : scratchAs<ShapeSelectionBoxToolState>(state->model) ? "element box"
                                                                  : "other";
        EXPECT_EQ(kind, c.expected) << c.name;
        if (state) {
            EXPECT_FALSE(state->model.toolState) << c.name;
        }
    }
    // The box clears the node selection at once.
    const auto box = strokeBegan(handleDocument({ { 0, 0, 0 } }), { 500, 500 });
    EXPECT_EQ(box->action, DrawingAction::nodeSelectionModified);
    EXPECT_EQ(box->model.document.selectedNodeAddresses, std::nullopt);
}

TEST(ShapeModifyTool, ANodeDragMovesTheSelectedNodesByTheFingerOverTheZoom)
{
    for (const double viewScale : { 0.5, 1.0, 2.0 }) {
        const FixedCanvas canvas(viewScale);
        // On an unselected node: it alone, and a cancel keeps that selection.
        const auto single = strokeBegan(squares(IndexSet { 0 }, Addresses { { 0, 0, 2 } }, viewScale), { 2, 2 });
        ASSERT_TRUE(single);
        EXPECT_EQ(single->model.document.selectedNodeAddresses, (Addresses { { 0, 0, 0 } }));
        EXPECT_EQ(
            cancelGestureReducer()(single->model)->model.document.selectedNodeAddresses, (Addresses { { 0, 0, 0 } }));

        // On a selected node: all of them, by the same canvas offset.
        const auto both
            = strokeBegan(squares(IndexSet { 0 }, Addresses { { 0, 0, 0 }, { 0, 0, 2 } }, viewScale), { 0, 0 });
        const QPointF start = canvas.canvasToViewTransform().map(QPointF(0, 0));
        const auto* drag = scratchAs<DragNodesToolState>(both->model);
        ASSERT_TRUE(drag);
        auto moved = drag->updating(start + QPointF(10, 0)).updating(start + QPointF(20, 10));
        const auto& drawing = drawingAt(moved.document);
        EXPECT_NEAR(node(drawing, { 0, 0, 0 })->point.x, 20 / viewScale, 1e-4) << viewScale;
        EXPECT_NEAR(node(drawing, { 0, 0, 0 })->point.y, 10 / viewScale, 1e-4) << viewScale;
        EXPECT_NEAR(node(drawing, { 0, 0, 2 })->point.x, 100 + 20 / viewScale, 1e-4) << viewScale;
        EXPECT_NEAR(node(drawing, { 0, 0, 1 })->point.x, 100, 1e-4) << viewScale << ": not selected";
    }
}

TEST(ShapeModifyTool, TheNodeBoxSelectsTheNodesInsideItEdgesIncluded)
{
    const auto began = strokeBegan(squares(IndexSet { 0, 1 }, Addresses { { 0, 0, 0 } }), { -20, -20 });
    const auto* box = scratchAs<NodeSelectionBoxToolState>(began->model);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->_startSelectedNodeAddresses.empty()) << "the box begins from a cleared node selection";
    struct Case {
        QPointF to;
        std::optional<Addresses> expected;
    };
    const Case cases[] = {
        { { -5, -5 }, std::nullopt },
        { { 0, 0 }, Addresses { { 0, 0, 0 } } },
        { { 200, 0 }, Addresses { { 0, 0, 0 }, { 0, 0, 1 }, { 1, 0, 0 } } },
        { { 100, 99 }, Addresses { { 0, 0, 0 }, { 0, 0, 1 } } },
    };
    for (const Case& c : cases) {
        const auto moved = box->updating(c.to);
        EXPECT_EQ(moved.document.selectedNodeAddresses, c.expected) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(moved.action(), DrawingAction::nodeSelectionModified);
    }
    EXPECT_EQ(cancelGestureReducer()(began->model)->model.document.selectedNodeAddresses, std::nullopt)
        << "cancelled, the node selection stays cleared";
}

TEST(ShapeModifyTool, TheToolTakesAllThreeGestures)
{
    const ShapeModifyTool tool;
    EXPECT_EQ(tool.toolType(), model::DrawingToolType::modify);
    EXPECT_EQ(enabledRecognizers(tool), (EnabledRecognizers { true, true, true }));
}

} // namespace
