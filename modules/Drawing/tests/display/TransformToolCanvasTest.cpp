// The transform tool on the test canvas as a user works it: clicks, press-and-hold and Ctrl+click toggles,
// handle drags for rotating, scaling and stretching, moves, the selection rectangle, Escape and undo.
#include "support/CanvasFixture.hpp"

#include <Drawing/TransformHandles.hpp>
#include <Drawing/TransformTool.hpp>

#include <platform/async/MainQueue.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace drawing;
using namespace drawing_test;
using platform::ui::Appearance;

void drag(QWidget* widget, std::initializer_list<QPoint> points, Qt::KeyboardModifiers atPress = {})
{
    auto point = points.begin();
    QTest::mousePress(widget, Qt::LeftButton, atPress, *point);
    for (++point; point != points.end(); ++point) {
        QTest::mouseMove(widget, *point);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, *(points.end() - 1));
}

std::optional<IndexSet> selectionOf(TestDrawingCanvas& canvas)
{
    return canvas.store().model().document.selectedElementIndexSet;
}

// Red at canvas (-100, -50), green at (20, -50), both 60 wide: view (100, 100) and (220, 100).
class TransformToolCanvasTest : public CanvasFixture {
protected:
    std::unique_ptr<TestDrawingCanvas> showShapes()
    {
        auto canvas = show({ square(-100, -50, 60, Qt::red), square(20, -50, 60, Qt::darkGreen) });
        canvas->selectTool(model::DrawingToolType::transform);
        return canvas;
    }
};

TEST_F(TransformToolCanvasTest, ClicksSelectAndCtrlClicksToggle)
{
    auto canvas = showShapes();
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 130, 130 });
    EXPECT_EQ(selectionOf(*canvas), IndexSet { 0 });
    EXPECT_EQ(canvas->store().model().document.fillColor, model::Color::solid(Qt::red));
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ControlModifier, { 250, 130 });
    EXPECT_EQ(selectionOf(*canvas), (IndexSet { 0, 1 }));
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ControlModifier, { 130, 130 });
    EXPECT_EQ(selectionOf(*canvas), IndexSet { 1 });
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 380, 280 });
    EXPECT_EQ(selectionOf(*canvas), std::nullopt) << "a click on empty canvas clears";
    EXPECT_FALSE(canvas->store().model().hasScratch());
}

TEST_F(TransformToolCanvasTest, PressAndHoldTogglesThenDragsTheSelection)
{
    auto canvas = showShapes();
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 130, 130 });
    const auto recorded = canvas->undoStack().cidx();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 250, 130 });
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            return selectionOf(*canvas) == IndexSet { 0, 1 };
        },
        std::chrono::seconds(20)))
        << "held long enough, the element joins the selection";
    QTest::mouseMove(canvas.get(), { 255, 130 });
    EXPECT_EQ(shapeBox(*canvas, 1).left(), 20) << "under 12 points nothing moves";
    QTest::mouseMove(canvas.get(), { 270, 150 });
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 270, 150 });
    EXPECT_EQ(shapeBox(*canvas, 0).topLeft(), QPointF(-80, -30));
    EXPECT_EQ(shapeBox(*canvas, 1).topLeft(), QPointF(40, -30));
    EXPECT_EQ(canvas->undoStack().cidx(), recorded + 1) << "the toggle and move as one step";
}

TEST_F(TransformToolCanvasTest, CornerDragsRotateOrScaleAndAnEdgeStretchesPastItsOpposite)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = showShapes();
        QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 130, 130 });
        saveScreenshot(*canvas, QStringLiteral("drawing-transform-selected"), appearance);
        const auto recorded = canvas->undoStack().cidx();
        // The red square's box: outer corners (90, 90) and (170, 170); bottom-right scaled along its diagonal.
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 170, 170 });
        for (const QPoint point : { QPoint(180, 180), QPoint(190, 190), QPoint(200, 200), QPoint(210, 210) }) {
            QTest::mouseMove(canvas.get(), point);
        }
        saveScreenshot(*canvas, QStringLiteral("drawing-transform-scaling"), appearance);
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 210, 210 });
        const QRectF scaled = shapeBox(*canvas, 0);
        EXPECT_NEAR(scaled.left(), -100, 1e-3) << "the opposite corner stays";
        EXPECT_NEAR(scaled.width(), 100, 1e-3);
        EXPECT_NEAR(scaled.height(), 100, 1e-3);
        EXPECT_EQ(canvas->undoStack().cidx(), recorded + 1);

        // Top-right corner of the new box (210, 90), dragged across the line to the centre: a rotation.
        drag(canvas.get(), { { 210, 90 }, { 222, 100 }, { 230, 120 }, { 240, 150 } });
        EXPECT_GT(shapeBox(*canvas, 0).width(), 110) << "turned, the box grows";
        saveScreenshot(*canvas, QStringLiteral("drawing-transform-rotated"), appearance);
        EXPECT_EQ(canvas->undoStack().cidx(), recorded + 2);
        QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shapeBox(*canvas, 0), scaled);
    }
}

TEST_F(TransformToolCanvasTest, AnEdgeStretchedPastItsOppositeMirrorsTheSelection)
{
    auto canvas = showShapes();
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 130, 130 });
    // The right edge handle at (170, 130), dragged left past the left edge (100).
    drag(canvas.get(), { { 170, 130 }, { 150, 130 }, { 80, 130 }, { 40, 130 } });
    const QRectF mirrored = shapeBox(*canvas, 0);
    EXPECT_NEAR(mirrored.left(), -170, 1e-3) << "the inner edge a margin inside the finger";
    EXPECT_NEAR(mirrored.width(), 70, 1e-3);
}

TEST_F(TransformToolCanvasTest, ARectangleSelectsAndEscapeRestoresADrag)
{
    auto canvas = showShapes();
    drag(canvas.get(), { { 60, 60 }, { 100, 80 }, { 240, 120 } });
    EXPECT_EQ(selectionOf(*canvas), (IndexSet { 0, 1 }));
    const auto before = canvas->store().model().document;
    const auto recorded = canvas->undoStack().cidx();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 300, 250 });
    QTest::mouseMove(canvas.get(), { 320, 260 });
    QTest::mouseMove(canvas.get(), { 340, 280 });
    ASSERT_NE(canvas->store().model().document, before) << "the selection moves";
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 340, 280 });
    EXPECT_EQ(canvas->store().model().document, before);
    EXPECT_EQ(canvas->undoStack().cidx(), recorded);
}

} // namespace
