// The shape tools on the test canvas as a user works them: drags for each shape, Shift for squares and circles,
// the box of the last shape with its handles, Escape, undo; screenshots in both appearances.
#include "../CanvasFixtures.hpp"
#include "support/CanvasFixture.hpp"

#include <Drawing/ShapeSelectionBox.hpp>
#include <Drawing/ShapeTools.hpp>
#include <Drawing/UnitShapes.hpp>

#include <Graphics/PathOperations.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using model::DrawingToolType;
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

std::optional<ShapeToolState> toolStateOf(TestDrawingCanvas& canvas)
{
    const auto toolState = canvas.store().model().toolState;
    if (const auto* state = toolState ? std::get_if<ShapeToolState>(&*toolState) : nullptr) {
        return *state;
    }
    return std::nullopt;
}

void expectRect(const QRectF& actual, const QRectF& expected, const std::string& what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-3) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-3) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-3) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-3) << what;
}

using ShapeToolsCanvasTest = CanvasFixture;

TEST_F(ShapeToolsCanvasTest, EachShapeToolMakesOneShapePerDragAsOneUndoStep)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = show({ square(-150, -100, 40, Qt::red) });
        struct Case {
            DrawingToolType tool;
            const char* name;
            QPoint from;
            QPoint to;
        };
        const Case cases[] = {
            { DrawingToolType::rectangle, "rectangle", { 60, 60 }, { 140, 110 } },
            { DrawingToolType::ellipse, "ellipse", { 200, 60 }, { 280, 110 } },
            { DrawingToolType::polygon, "polygon", { 100, 210 }, { 100, 160 } },
            { DrawingToolType::flower, "flower", { 300, 200 }, { 300, 150 } },
        };
        std::size_t count = 1;
        for (const Case& c : cases) {
            canvas->selectTool(c.tool);
            const auto start = canvas->undoStack().cidx();
            QTest::mousePress(canvas.get(), Qt::LeftButton, {}, c.from);
            QTest::mouseMove(canvas.get(), (c.from + c.to) / 2);
            QTest::mouseMove(canvas.get(), c.to);
            ASSERT_TRUE(scratchAs<ShapeToolCreateScratchState>(canvas->store().model())) << c.name;
            EXPECT_EQ(elementCount(*canvas), count) << c.name << ": nothing added while the finger moves";
            saveScreenshot(*canvas, QStringLiteral("drawing-shape-preview-%1").arg(c.name), appearance);
            QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, c.to);
            ASSERT_EQ(elementCount(*canvas), ++count) << c.name;
            EXPECT_EQ(canvas->undoStack().cidx(), start + 1) << c.name;
            EXPECT_EQ(canvas->store().model().document.selectedElementIndexSet, IndexSet { std::int64_t(count - 1) });
            EXPECT_TRUE(toolStateOf(*canvas)) << c.name << ": the box of the new shape";
        }
        saveScreenshot(*canvas, QStringLiteral("drawing-shape-tools"), appearance);
        // The rectangle spans the drag exactly; the polygon's first vertex lies under the finger.
        expectRect(shapeBox(*canvas, 1), { -140, -90, 80, 50 }, "rectangle");
        const auto polygon = *elementsOn(*canvas)[3].shape();
        EXPECT_NEAR(polygon.paths.front().nodes.front().point.x, -100, 1e-4);
        EXPECT_NEAR(polygon.paths.front().nodes.front().point.y, 10, 1e-4);

        QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(elementCount(*canvas), count - 1);
    }
}

TEST_F(ShapeToolsCanvasTest, ShiftMakesSquaresAndCirclesOnTheFingersSide)
{
    struct Case {
        const char* name;
        DrawingToolType tool;
        bool shiftAtPress;
        bool shiftMidway;
        QPoint to;
        QRectF expected;
    };
    const Case cases[] = {
        { "plain", DrawingToolType::rectangle, false, false, { 160, 220 }, { -100, -50, 60, 120 } },
        { "Shift held from the start", DrawingToolType::rectangle, true, false, { 160, 220 }, { -100, -50, 120, 120 } },
        { "Shift pressed mid-drag", DrawingToolType::rectangle, false, true, { 160, 220 }, { -100, -50, 120, 120 } },
        { "up and left of the start", DrawingToolType::rectangle, true, false, { 70, 60 }, { -140, -90, 40, 40 } },
        { "a circle", DrawingToolType::ellipse, true, false, { 130, 140 }, { -100, -50, 40, 40 } },
    };
    for (const Case& c : cases) {
        auto canvas = show();
        canvas->selectTool(c.tool);
        QTest::mousePress(
            canvas.get(), Qt::LeftButton, c.shiftAtPress ? Qt::ShiftModifier : Qt::NoModifier, { 100, 100 });
        QTest::mouseMove(canvas.get(), { 120, 120 });
        if (c.shiftMidway) {
            QTest::keyPress(canvas.get(), Qt::Key_Shift);
        }
        QTest::mouseMove(canvas.get(), c.to);
        const auto* state = scratchAs<ShapeToolCreateScratchState>(canvas->store().model());
        ASSERT_TRUE(state) << c.name;
        EXPECT_EQ(state->isConstrained, c.shiftAtPress || c.shiftMidway) << c.name;
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, c.to);
        if (c.shiftMidway) {
            QTest::keyRelease(canvas.get(), Qt::Key_Shift);
        }
        expectRect(shapeBox(*canvas), c.expected, c.name);
    }
}

TEST_F(ShapeToolsCanvasTest, ThePolygonTakesTheSettingsOfTheDragsStart)
{
    auto canvas = show();
    canvas->selectTool(DrawingToolType::polygon);
    const auto setPoints = [&](std::int64_t count) {
        canvas->send([count](const DrawingModel& model) {
            auto next = model;
            next.document.polygonNumberOfPoints = count;
            next.document.polygonInnerRadiusPercent = 1.0F;
            return std::optional(DrawingState { next, DrawingAction::toolParameterModified });
        });
    };
    setPoints(5);
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 200, 150 });
    QTest::mouseMove(canvas.get(), { 200, 120 });
    setPoints(9);
    QTest::mouseMove(canvas.get(), { 200, 50 });
    const auto* state = scratchAs<ShapeToolCreateScratchState>(canvas->store().model());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->unitShape, makePolygonUnitPath(5, 1.0)) << "the unit shape of the drag's start";
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 200, 50 });
    const auto nodes = elementsOn(*canvas).back().shape()->paths.front().nodes;
    EXPECT_GE(nodes.size(), 5u);
    EXPECT_LE(nodes.size(), 6u) << "five corners (the closing line may repeat the first)";
    EXPECT_NEAR(nodes.front().point.x, 0, 1e-4) << "straight up puts the first vertex above the centre";
    EXPECT_NEAR(nodes.front().point.y, -100, 1e-4);

    setPoints(9);
    drag(canvas.get(), { { 360, 270 }, { 360, 255 }, { 360, 240 } });
    EXPECT_GE(elementsOn(*canvas).back().shape()->paths.front().nodes.size(), 9u)
        << "the next drag takes the new count";
}

TEST_F(ShapeToolsCanvasTest, ADragBackToItsStartAddsAShapeWithoutSize)
{
    auto canvas = show();
    canvas->selectTool(DrawingToolType::rectangle);
    drag(canvas.get(), { { 100, 100 }, { 130, 100 }, { 100, 100 } });
    ASSERT_EQ(elementCount(*canvas), 1u);
    EXPECT_TRUE(isFiniteShape(*elementsOn(*canvas).back().shape()));
    expectRect(shapeBox(*canvas), { -100, -50, 0, 0 }, "a point");

    // Its box has every handle on one point: a drag there transforms and writes nothing that is not a number.
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::ShiftModifier, { 100, 100 });
    for (const QPoint point : { QPoint(100, 120), QPoint(130, 160), QPoint(60, 20) }) {
        QTest::mouseMove(canvas.get(), point);
    }
    EXPECT_TRUE(scratchAs<shape_tool::ShapeToolTransformScratchState>(canvas->store().model()));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 60, 20 });
    EXPECT_TRUE(isFiniteShape(*elementsOn(*canvas).back().shape()));
}

TEST_F(ShapeToolsCanvasTest, TheBoxOfTheLastShapeTakesDragsOnItsHandles)
{
    for (const auto appearance : { Appearance::light, Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        auto canvas = show();
        canvas->selectTool(DrawingToolType::rectangle);
        // Canvas (-100, -50) to (0, 0): outer corners at view (90, 90), (210, 90), (210, 160), (90, 160).
        drag(canvas.get(), { { 100, 100 }, { 150, 130 }, { 200, 150 } });
        saveScreenshot(*canvas, QStringLiteral("drawing-shape-box"), appearance);
        const auto recorded = canvas->undoStack().cidx();

        // The bottom-right corner, dragged outwards along the diagonal: a proportional scale.
        drag(canvas.get(), { { 210, 160 }, { 230, 170 }, { 250, 180 }, { 310, 210 } });
        ASSERT_EQ(elementCount(*canvas), 1u) << "transformed, not a new shape";
        expectRect(shapeBox(*canvas), { -100, -50, 200, 100 }, "scaled to the finger, less the margin");
        EXPECT_EQ(canvas->undoStack().cidx(), recorded + 1);
        ASSERT_TRUE(toolStateOf(*canvas)) << "the box stays";

        // The top-right corner, dragged across the line to the centre: a rotation.
        const QRectF before = shapeBox(*canvas);
        drag(canvas.get(), { { 310, 90 }, { 320, 110 }, { 330, 130 }, { 310, 190 } });
        EXPECT_GT(shapeBox(*canvas).height(), before.height() + 20) << "turned";
        saveScreenshot(*canvas, QStringLiteral("drawing-shape-box-turned"), appearance);

        QTest::keyClick(canvas.get(), Qt::Key_Z, Qt::ControlModifier);
        expectRect(shapeBox(*canvas), before, "undo takes the turn back");
        ASSERT_TRUE(toolStateOf(*canvas)) << "and the box with it";
    }
}

TEST_F(ShapeToolsCanvasTest, AnEdgeStretchedPastItsOppositeMirrorsTheShape)
{
    auto canvas = show();
    canvas->selectTool(DrawingToolType::rectangle);
    drag(canvas.get(), { { 100, 100 }, { 150, 130 }, { 200, 150 } });
    // The right edge handle at (210, 125), dragged left past the left edge.
    drag(canvas.get(), { { 210, 125 }, { 190, 125 }, { 100, 125 }, { 40, 125 } });
    expectRect(shapeBox(*canvas), { -170, -50, 70, 50 }, "mirrored to the left of the fixed edge");
    EXPECT_GT(graphics::signedArea(elementsOn(*canvas).back().shape()->paths.front()), 0);
}

TEST_F(ShapeToolsCanvasTest, ADragOutOfReachOfTheHandlesStartsANewShape)
{
    auto canvas = show();
    canvas->selectTool(DrawingToolType::rectangle);
    drag(canvas.get(), { { 100, 100 }, { 150, 130 }, { 200, 150 } });
    // 24 points right of the right edge handle (210, 125), inside no handle's reach.
    drag(canvas.get(), { { 234, 125 }, { 260, 150 }, { 300, 200 } });
    ASSERT_EQ(elementCount(*canvas), 2u);
    expectRect(shapeBox(*canvas, 0), { -100, -50, 100, 50 }, "the first shape stays");
    ASSERT_TRUE(toolStateOf(*canvas));
    EXPECT_NEAR(toolStateOf(*canvas)->unitToCanvasTransform.dx(), 34, 1e-9) << "the box is on the new shape";
}

TEST_F(ShapeToolsCanvasTest, EscapeCancelsADragAndDropsTheBox)
{
    auto canvas = show();
    canvas->selectTool(DrawingToolType::ellipse);
    drag(canvas.get(), { { 100, 100 }, { 150, 130 }, { 200, 150 } });
    const auto document = canvas->store().model().document;
    const auto recorded = canvas->undoStack().cidx();
    struct Case {
        const char* name;
        QPoint from;
    };
    for (const Case& c : { Case { "a new shape", { 300, 60 } }, Case { "a transform", { 210, 160 } } }) {
        auto again = show();
        again->selectTool(DrawingToolType::ellipse);
        drag(again.get(), { { 100, 100 }, { 150, 130 }, { 200, 150 } });
        const auto before = again->store().model().document;
        QTest::mousePress(again.get(), Qt::LeftButton, {}, c.from);
        QTest::mouseMove(again.get(), c.from + QPoint(20, 20));
        QTest::mouseMove(again.get(), c.from + QPoint(60, 40));
        ASSERT_TRUE(again->store().model().hasScratch()) << c.name;
        QTest::keyClick(again.get(), Qt::Key_Escape);
        QTest::mouseRelease(again.get(), Qt::LeftButton, {}, c.from + QPoint(60, 40));
        EXPECT_EQ(again->store().model().document, before) << c.name;
        EXPECT_FALSE(toolStateOf(*again)) << c.name << ": the box is gone";
        EXPECT_FALSE(again->store().model().hasScratch()) << c.name;
    }
    EXPECT_EQ(canvas->store().model().document, document);
    EXPECT_EQ(canvas->undoStack().cidx(), recorded);
}

TEST_F(ShapeToolsCanvasTest, AClearFillPreviewsNothingAndAddsAClearShape)
{
    auto canvas = show();
    canvas->send([](const DrawingModel& model) {
        auto next = model;
        next.document.fillColor = model::Color::clear();
        next.document.selectedTool = DrawingToolType::rectangle;
        return std::optional(DrawingState { next, DrawingAction::selectedToolModified });
    });
    const QImage empty = canvas->grab().toImage();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, { 100, 100 });
    QTest::mouseMove(canvas.get(), { 150, 130 });
    QTest::mouseMove(canvas.get(), { 300, 250 });
    canvas->repaint();
    EXPECT_TRUE(platform::testing::imagesMatch(canvas->grab().toImage(), empty, 0)) << "no preview";
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, { 300, 250 });
    ASSERT_EQ(elementCount(*canvas), 1u);
    EXPECT_EQ(elementsOn(*canvas).back().shape()->color, model::Color::clear());
}

TEST_F(ShapeToolsCanvasTest, AClickOrALongPressWithAShapeToolChangesNothing)
{
    auto canvas = show({ square(-20, -20, 40) });
    canvas->selectTool(DrawingToolType::polygon);
    EXPECT_EQ(enabledRecognizers(canvas->activeTool()), (EnabledRecognizers { true, false, false }));
    const auto before = canvas->store().model().document;
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, { 200, 150 });
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::ControlModifier, { 200, 150 });
    EXPECT_EQ(canvas->store().model().document, before);
}

} // namespace
