// The node modify tool on the test canvas as a user works it: clicks on nodes and segments, node, handle and
// segment drags, Shift during a handle drag, press-and-hold and Ctrl+click toggles, Escape and undo.
#include "support/CanvasFixture.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/NodeDrags.hpp>
#include <Drawing/ShapeModifyTool.hpp>

#include <Graphics/NodeOperations.hpp>

#include <platform/async/MainQueue.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace drawing;
using namespace drawing_test;
using platform::ui::Appearance;
using Addresses = std::vector<NodeAddress>;

void drag(QWidget* widget, std::initializer_list<QPoint> points)
{
    auto point = points.begin();
    QTest::mousePress(widget, Qt::LeftButton, {}, *point);
    for (++point; point != points.end(); ++point) {
        QTest::mouseMove(widget, *point);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, *(points.end() - 1));
}

// A square from canvas (-100, -50) to (0, 50), view (100, 100) to (200, 200), with a smooth first node whose
// handles reach 40 to either side along x, selected.
class ShapeModifyCanvasTest : public CanvasFixture {
protected:
    std::unique_ptr<TestDrawingCanvas> showShape()
    {
        model::Path path;
        path.isClosed = true;
        path.nodes = { graphics::makeNode({ -100, -50 }, graphics::Point { -140, -50 }, graphics::Point { -60, -50 }),
            graphics::makeNode({ 0, -50 }, {}, {}), graphics::makeNode({ 0, 50 }, {}, {}),
            graphics::makeNode({ -100, 50 }, {}, {}) };
        model::Shape shape;
        shape.paths = { path };
        shape.color = model::Color::solid(Qt::red);
        auto canvas = show({ shape, square(60, -50, 60, Qt::darkGreen) }, false, IndexSet { 0 });
        canvas->selectTool(model::DrawingToolType::modify);
        return canvas;
    }

    static model::Node nodeAt(TestDrawingCanvas& canvas, NodeAddress address)
    {
        return *node(drawingAt(canvas.store().model().document), graphics::Address(address.begin(), address.end()));
    }

    static std::optional<Addresses> selectedNodes(TestDrawingCanvas& canvas)
    {
        return canvas.store().model().document.selectedNodeAddresses;
    }
};

TEST_F(ShapeModifyCanvasTest, ClickingANodeSelectsItAndDraggingMovesIt)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = showShape();
        QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 205, 205 });
        EXPECT_EQ(selectedNodes(*canvas), (Addresses { { 0, 0, 2 } }));
        const auto recorded = canvas->undoStack().cidx();
        drag(canvas.get(), { { 200, 200 }, { 215, 210 }, { 230, 220 } });
        EXPECT_EQ(nodeAt(*canvas, { 0, 0, 2 }).point, graphics::floatPoint(30, 70));
        EXPECT_EQ(canvas->undoStack().cidx(), recorded + 1);
        saveScreenshot(*canvas, QStringLiteral("drawing-modify-node"), appearance);
        QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(nodeAt(*canvas, { 0, 0, 2 }).point, graphics::floatPoint(0, 50)) << "undo takes the drag back";
    }
}

TEST_F(ShapeModifyCanvasTest, AHandleDragKeepsTheNodeSmoothUntilShiftIsHeld)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = showShape();
        QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 100, 100 });
        ASSERT_EQ(selectedNodes(*canvas), (Addresses { { 0, 0, 0 } }));
        // The out handle at view (140, 100).
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 140, 100 });
        QTest::mouseMove(canvas.get(), { 140, 110 });
        QTest::mouseMove(canvas.get(), { 140, 140 });
        ASSERT_TRUE(scratchAs<DragHandleToolState>(canvas->store().model()));
        EXPECT_TRUE(graphics::isSmooth(nodeAt(*canvas, { 0, 0, 0 })));
        QTest::keyPress(canvas.get(), Qt::Key_Shift);
        QTest::mouseMove(canvas.get(), { 140, 150 });
        EXPECT_EQ(nodeAt(*canvas, { 0, 0, 0 }).inHandle, graphics::floatPoint(-140, -50)) << "back where it began";
        EXPECT_FALSE(graphics::isSmooth(nodeAt(*canvas, { 0, 0, 0 })));
        QTest::keyRelease(canvas.get(), Qt::Key_Shift);
        QTest::mouseMove(canvas.get(), { 140, 140 });
        EXPECT_TRUE(graphics::isSmooth(nodeAt(*canvas, { 0, 0, 0 })));
        saveScreenshot(*canvas, QStringLiteral("drawing-modify-handle"), appearance);

        // Escape puts the handle back.
        const auto before = canvas->undoStack().cidx();
        QTest::keyClick(canvas.get(), Qt::Key_Escape);
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 140, 140 });
        EXPECT_EQ(nodeAt(*canvas, { 0, 0, 0 }).outHandle, graphics::floatPoint(-60, -50));
        EXPECT_EQ(canvas->undoStack().cidx(), before) << "nothing new to undo";
    }
}

TEST_F(ShapeModifyCanvasTest, ASegmentDragBendsItAndAClickInsertsANode)
{
    auto canvas = showShape();
    // The right edge from view (200, 100) to (200, 200), grabbed at its middle and pulled right.
    drag(canvas.get(), { { 205, 150 }, { 215, 150 }, { 235, 150 } });
    const auto top = nodeAt(*canvas, { 0, 0, 1 });
    const auto bottom = nodeAt(*canvas, { 0, 0, 2 });
    ASSERT_TRUE(top.outHandle);
    ASSERT_TRUE(bottom.inHandle);
    EXPECT_GT(top.outHandle->x, 0);
    EXPECT_GT(bottom.inHandle->x, 0);

    const auto count = elementsOn(*canvas)[0].shape()->paths[0].nodes.size();
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 150, 190 });
    EXPECT_EQ(elementsOn(*canvas)[0].shape()->paths[0].nodes.size(), count + 1);
    EXPECT_EQ(selectedNodes(*canvas), (Addresses { { 0, 0, 3 } })) << "the new node alone";
}

TEST_F(ShapeModifyCanvasTest, PressAndHoldAndCtrlClickToggleNodesAndElements)
{
    auto canvas = showShape();
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ControlModifier, { 100, 100 });
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ControlModifier, { 200, 200 });
    EXPECT_EQ(selectedNodes(*canvas), (Addresses { { 0, 0, 0 }, { 0, 0, 2 } }));
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ControlModifier, { 100, 100 });
    EXPECT_EQ(selectedNodes(*canvas), (Addresses { { 0, 0, 2 } }));

    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 290, 130 });
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            return canvas->store().model().document.selectedElementIndexSet == IndexSet { 0, 1 };
        },
        std::chrono::seconds(20)))
        << "held on the green square, it joins the selection";
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 290, 130 });
    EXPECT_EQ(selectedNodes(*canvas), (Addresses { { 0, 0, 2 } })) << "the nodes stay";
}

} // namespace
