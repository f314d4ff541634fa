// The shape tools' transforms, their finishing step and the tools' own descriptions.
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/ShapeTools.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace drawing;
using namespace drawing_test;

TEST(ShapeTools, CornerToCornerSpansTheDragOrTheSquareOfItsLargerSide)
{
    struct Case {
        bool constrained;
        QPointF end;
        QRectF expected;
    };
    const QPointF start(10, 20);
    const Case cases[] = {
        { false, { 40, 30 }, { 10, 20, 30, 10 } },
        { false, { -20, 0 }, { -20, 0, 30, 20 } },
        { true, { 40, 30 }, { 10, 20, 30, 30 } },
        { true, { 0, -30 }, { -40, -30, 50, 50 } },
        { true, { 10, 20 }, { 10, 20, 0, 0 } },
    };
    for (const Case& c : cases) {
        const QRectF mapped = cornerToCornerTransform(c.constrained, start, c.end).mapRect(QRectF(0, 0, 1, 1));
        EXPECT_EQ(mapped, c.expected) << c.constrained << " " << c.end.x() << "," << c.end.y();
    }
}

TEST(ShapeTools, CenterToVertexPutsTheCentreAtTheStartAndTheTopVertexUnderTheFinger)
{
    const QPointF start(10, 20);
    for (const QPointF end : { QPointF(10, -30), QPointF(60, 20), QPointF(-5, 41), QPointF(10, 20) }) {
        for (const bool constrained : { false, true }) {
            const auto t = centerToVertexTransform(constrained, start, end);
            EXPECT_EQ(t.map(QPointF(0, 0)), start);
            EXPECT_NEAR(t.map(QPointF(0, -1)).x(), end.x(), 1e-12);
            EXPECT_NEAR(t.map(QPointF(0, -1)).y(), end.y(), 1e-12);
        }
    }
}

TEST(ShapeTools, FinishingAddsTheShapeSelectedWithItsStateOrNothingWithoutAPath)
{
    auto document = documentWith({ square(0, 0, 5) });
    document.fillColor = model::Color::solid(Qt::green);
    platform::geometry::Path unit;
    unit.addRect(QRectF(0, 0, 1, 1));
    ShapeToolCreateScratchState state(unit, cornerToCornerTransform, { 100, 100 }, false, document);
    state.viewPoint = { 140, 120 };
    // The view shows the canvas at twice its size.
    const QTransform viewToCanvas = QTransform::fromScale(0.5, 0.5);
    const auto finished = state.finishing(viewToCanvas);
    const auto& elements = elementsOf(drawingAt(finished.document));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(finished.document.selectedElementIndexSet, IndexSet { 1 });
    EXPECT_EQ(elements[1].shape()->color, model::Color::solid(Qt::green));
    ASSERT_TRUE(finished.selectedShapeState);
    EXPECT_EQ(finished.selectedShapeState->unitToCanvasTransform, QTransform(20, 0, 0, 10, 50, 50));
    EXPECT_EQ(finished.selectedShapeState->color, model::Color::solid(Qt::green));

    ShapeToolCreateScratchState empty({}, cornerToCornerTransform, { 100, 100 }, false, document);
    const auto nothing = empty.finishing(viewToCanvas);
    EXPECT_EQ(nothing.document, document);
    EXPECT_FALSE(nothing.selectedShapeState);
}

TEST(ShapeTools, EachToolNamesItsTypeAndTakesOnlyStrokes)
{
    const RectangleTool rectangle;
    const EllipseTool ellipse;
    const PolygonTool polygon;
    const FlowerTool flower;
    EXPECT_EQ(rectangle.toolType(), model::DrawingToolType::rectangle);
    EXPECT_EQ(ellipse.toolType(), model::DrawingToolType::ellipse);
    EXPECT_EQ(polygon.toolType(), model::DrawingToolType::polygon);
    EXPECT_EQ(flower.toolType(), model::DrawingToolType::flower);
    for (const Tool* tool : std::initializer_list<const Tool*> { &rectangle, &ellipse, &polygon, &flower }) {
        EXPECT_EQ(enabledRecognizers(*tool), (EnabledRecognizers { true, false, false }));
    }
    const AbstractShapeTool base(
        [](const model::DrawingSequenceDocument&) { return platform::geometry::Path(); }, cornerToCornerTransform);
    EXPECT_DEATH((void)base.toolType(), "ABSTRACT CLASS");
}

} // namespace
