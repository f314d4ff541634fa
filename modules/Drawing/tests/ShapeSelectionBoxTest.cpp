// The box around the shape a shape tool made: its handles, and what a drag on each does to the shape.
#include "CanvasFixtures.hpp"
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/ShapeSelectionBox.hpp>

#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace drawing;
using namespace drawing::shape_tool;
using namespace drawing_test;

platform::geometry::Path unitSquare()
{
    platform::geometry::Path path;
    path.addRect(QRectF(0, 0, 1, 1));
    return path;
}

// The shape from the unit square onto the canvas rectangle (x, y, width, height).
ShapeToolState placed(double x, double y, double width, double height)
{
    return { unitSquare(), QTransform(width, 0, 0, height, x, y), model::Color::solid(Qt::red) };
}

// The document as a shape tool leaves it: another shape below, the placed one last.
model::DrawingSequenceDocument documentWithShape(const ShapeToolState& state)
{
    auto path = graphics::pathFromPlatformPath(state.unitShape.transformed(state.unitToCanvasTransform), true);
    model::Shape shape;
    shape.paths = { *path };
    shape.color = state.color;
    return documentWith({ square(300, 300, 10), shape }, IndexSet { 1 });
}

const model::Shape& lastShape(const model::DrawingSequenceDocument& document)
{
    return *elementsOf(drawingAt(document)).back().shape();
}

QRectF boxOf(const model::Shape& shape)
{
    return graphics::boundingBox(shape).rect();
}

ShapeToolTransformScratchState begin(const ShapeToolState& state, QPointF at, const FixedCanvas& canvas = FixedCanvas())
{
    DrawingModel model { documentWithShape(state), {}, DrawingToolState(state) };
    const auto began = transformBeganModel(model, canvas, at);
    EXPECT_TRUE(began);
    return *scratchAs<ShapeToolTransformScratchState>(began->model);
}

void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-3) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-3) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-3) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-3) << what;
}

TEST(ShapeSelectionBox, TheBoxLiesTheMarginOutsideTheShapeInViewPoints)
{
    for (const double scale : { 0.5, 1.0, 2.0 }) {
        const FixedCanvas canvas(scale, { 7, 9 });
        const SelectedBox box(placed(10, 20, 100, 50), canvas);
        const QPointF topLeft = canvas.canvasToViewTransform().map(QPointF(10, 20));
        EXPECT_NEAR(box.outerViewCorners[0].x(), topLeft.x() - 10, 1e-9) << scale;
        EXPECT_NEAR(box.outerViewCorners[0].y(), topLeft.y() - 10, 1e-9) << scale;
        EXPECT_NEAR(box.outerViewMidpoints[1].x(), topLeft.x() + 100 * scale + 10, 1e-9) << scale;
        EXPECT_NEAR(box.aspectRatio, 0.5, 1e-12);
        EXPECT_NEAR(box.rotation, 0, 1e-12);
        EXPECT_NEAR(box.canvasCenter.x(), 60, 1e-9);
        EXPECT_NEAR(box.canvasCenter.y(), 45, 1e-9);
    }
    // Turned by 30 degrees, the box turns with the shape.
    auto turned = placed(0, 0, 100, 50);
    turned.unitToCanvasTransform *= QTransform().rotate(30);
    EXPECT_NEAR(SelectedBox(turned, FixedCanvas()).rotation, M_PI / 6, 1e-9);
}

TEST(ShapeSelectionBox, ADragTakesTheNearestHandleWithinReachAndTheEarlierOfEqualOnes)
{
    // A 20 x 10 shape: outer corners (0, 10), (40, 10), (40, 40), (0, 40); centre (20, 25).
    const auto small = placed(10, 20, 20, 10);
    struct Case {
        QPointF at;
        std::optional<int> handle;
        TransformType type;
    };
    const Case cases[] = {
        { { 0, 10 }, 0, TransformType::pending },
        { { 41, 41 }, 2, TransformType::pending },
        { { 10, 10 }, 0, TransformType::pending }, // as near corner 0 as the top edge
        { { 20, 17.5 }, 0, TransformType::stretch }, // as near the top edge as the centre
        { { 40, 25 }, 1, TransformType::stretch },
        { { 20, 26 }, 0, TransformType::translate },
        { { 64, 25 }, std::nullopt, {} }, // exactly 24 from the right edge
        { { 63.9, 25 }, 1, TransformType::stretch },
    };
    for (const Case& c : cases) {
        DrawingModel model { documentWithShape(small), {}, DrawingToolState(small) };
        const auto began = transformBeganModel(model, FixedCanvas(), c.at);
        ASSERT_EQ(began.has_value(), c.handle.has_value()) << c.at.x() << "," << c.at.y();
        if (!began) {
            continue;
        }
        const auto* state = scratchAs<ShapeToolTransformScratchState>(began->model);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->_handleIndex, *c.handle) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(state->_transformType, c.type) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(began->action, DrawingAction::selectedElementsModified);
        EXPECT_EQ(began->model.toolState, model.toolState);
        EXPECT_EQ(state->_startElements.size(), 1u) << "all but the shape itself";
    }
    auto withoutDrawing = documentWithShape(small);
    withoutDrawing.selectedDrawingIndex = 4;
    EXPECT_FALSE(transformBeganModel({ withoutDrawing, {}, DrawingToolState(small) }, FixedCanvas(), { 0, 10 }));
}

TEST(ShapeSelectionBox, ACornerDragWaitsTenPointsThenRotatesOrScalesForTheRestOfTheDrag)
{
    // Corner 2 at (120, 80); the centre at (60, 45).
    const auto state = placed(10, 20, 100, 50);
    const QPointF corner(120, 80);
    const auto start = begin(state, corner);
    const auto still = start.moved(corner + QPointF(6, 8), false);
    EXPECT_EQ(still._transformType, TransformType::pending) << "exactly 10 points away";
    EXPECT_EQ(still.document, start.document);

    struct Case {
        const char* name;
        QPointF first;
        TransformType decided;
        QPointF later;
    };
    const Case cases[] = {
        { "along the line from the centre", { 12, 7 }, TransformType::scale, { -20, 60 } },
        { "across it", { -7, 12 }, TransformType::rotate, { 40, 20 } },
        { "back towards the centre", { -12, -7 }, TransformType::scale, { 0, 30 } },
    };
    for (const Case& c : cases) {
        const auto decided = start.moved(corner + c.first, false);
        EXPECT_EQ(decided._transformType, c.decided) << c.name;
        EXPECT_NE(decided.document, start.document) << c.name << ": the deciding move applies";
        EXPECT_EQ(decided.moved(corner + c.later, false)._transformType, c.decided) << c.name;
    }
}

TEST(ShapeSelectionBox, ScalingKeepsTheOppositeCornerAndTheProportionsUnlessFree)
{
    const auto state = placed(10, 20, 100, 50);
    struct Case {
        const char* name;
        QPointF finger;
        bool free;
        QRectF expected;
    };
    const Case cases[] = {
        // Pulled back to (210, 70), projected onto the diagonal: both factors 1.8.
        { "proportional", { 220, 80 }, false, { 10, 20, 180, 90 } },
        { "free", { 220, 80 }, true, { 10, 20, 200, 50 } },
        { "onto the opposite corner", { 15, 25 }, false, { 10, 20, 0.1, 0.05 } },
        { "past the opposite corner", { -80, -25 }, true, { -70, -15, 80, 35 } },
    };
    for (const Case& c : cases) {
        const auto scaled = begin(state, { 120, 80 }).moved(c.finger, c.free);
        ASSERT_EQ(scaled._transformType, TransformType::scale) << c.name;
        const auto& shape = lastShape(scaled.document);
        expectRect(boxOf(shape), c.expected, c.name);
        EXPECT_GT(graphics::signedArea(shape.paths.front()), 0) << c.name;
        EXPECT_FALSE(shape.shapeInfo.has_value()) << c.name;
        EXPECT_EQ(scaled.shapeToolState.unitShape, state.unitShape);
        EXPECT_EQ(elementsOf(drawingAt(scaled.document)).size(), 2u) << c.name << ": the shape replaced in place";
    }
}

TEST(ShapeSelectionBox, StretchingMovesOneEdgeAndPastTheOppositeMirrorsWithAPositiveArea)
{
    const auto state = placed(10, 20, 100, 50);
    struct Case {
        const char* name;
        QPointF handle;
        QPointF finger;
        QRectF expected;
    };
    const Case cases[] = {
        { "right edge out", { 120, 45 }, { 170, 90 }, { 10, 20, 150, 50 } },
        { "right edge past the left", { 120, 45 }, { -50, 45 }, { -60, 20, 70, 50 } },
        { "top edge still", { 60, 10 }, { 60, 10 }, { 10, 20, 100, 50 } },
        { "top edge onto the bottom", { 60, 10 }, { 60, 60 }, { 10, 70, 100, 0 } },
        { "bottom edge up past the top", { 60, 80 }, { 60, -10 }, { 10, -20, 100, 40 } },
        { "left edge in", { 0, 45 }, { 50, 0 }, { 60, 20, 50, 50 } },
    };
    for (const Case& c : cases) {
        const auto stretched = begin(state, c.handle).moved(c.finger, false);
        ASSERT_EQ(stretched._transformType, TransformType::stretch) << c.name;
        const auto& shape = lastShape(stretched.document);
        expectRect(boxOf(shape), c.expected, c.name);
        if (c.expected.height() > 0) {
            EXPECT_GT(graphics::signedArea(shape.paths.front()), 0) << c.name;
        }
    }
}

TEST(ShapeSelectionBox, RotatingTurnsAboutTheCentreAndTheAlternateModeScalesWithTheFinger)
{
    const auto state = placed(10, 20, 100, 50);
    const QPointF centre(60, 45);
    // Corner 1 at (120, 10); the finger turns a quarter about the centre.
    const QPointF start(120, 10);
    const QPointF quarter = centre + QPointF(-(start - centre).y(), (start - centre).x());
    const auto drag = begin(state, start);
    const auto plain = drag.moved(start + QPointF(10, 10), false).moved(quarter, false);
    ASSERT_EQ(plain._transformType, TransformType::rotate);
    expectRect(boxOf(lastShape(plain.document)), { 35, -5, 50, 100 }, "a quarter turn");
    const auto back = plain.moved(start, false);
    EXPECT_NEAR(back.shapeToolState.unitToCanvasTransform.m11(), 100, 1e-9) << "back to the start";
    EXPECT_NEAR(back.shapeToolState.unitToCanvasTransform.m21(), 0, 1e-9);

    // With the alternate mode the outer corner follows the finger: twice as far out, about twice the size.
    const QPointF farther = centre + 2 * (start - centre);
    const auto alternate = drag.moved(start + QPointF(10, 10), false).moved(farther, true);
    const auto grown = boxOf(lastShape(alternate.document));
    EXPECT_GT(grown.width(), 180);
    EXPECT_NEAR(grown.center().x(), 60, 1e-4);
    EXPECT_NEAR(grown.center().y(), 45, 1e-4);
}

TEST(ShapeSelectionBox, TheCentreHandleMovesTheShapeInCanvasUnits)
{
    const FixedCanvas zoomed(2);
    const auto moved = begin(placed(10, 20, 100, 50), { 120, 90 }, zoomed).moved({ 140, 70 }, false);
    EXPECT_EQ(moved._transformType, TransformType::translate);
    expectRect(boxOf(lastShape(moved.document)), { 20, 10, 100, 50 }, "moved by (20, -20) view points");
}

TEST(ShapeSelectionBox, AShapeWithoutSizeNeverGetsCoordinatesThatAreNotNumbers)
{
    struct Case {
        const char* name;
        ShapeToolState state;
        QPointF handle;
        QPointF finger;
        bool isAltMode;
    };
    const Case cases[] = {
        { "a point, scaled", placed(50, 50, 0, 0), { 50, 50 }, { 90, 90 }, false },
        { "a point, turned with the alternate mode", placed(50, 50, 0, 0), { 50, 50 }, { 50, 90 }, true },
        { "no width, free scale", placed(50, 50, 0, 40), { 40, 40 }, { 0, 0 }, true },
        { "no width, alternate rotation", placed(50, 50, 0, 40), { 40, 40 }, { 90, 40 }, true },
        { "no height, stretched up", placed(50, 50, 40, 0), { 70, 40 }, { 70, 0 }, false },
    };
    for (const Case& c : cases) {
        auto state = begin(c.state, c.handle);
        for (const QPointF& step : { c.handle + QPointF(0, 11), c.finger, c.finger + QPointF(3, 7) }) {
            state = state.moved(step, c.isAltMode);
            EXPECT_TRUE(isFiniteShape(lastShape(state.document))) << c.name;
            EXPECT_TRUE(isFinite(state.shapeToolState.unitToCanvasTransform)) << c.name;
        }
    }
}

TEST(ShapeSelectionBox, ATransformKindOutsideTheCasesIsNone)
{
    EXPECT_EQ(transformTypeFromRawValue(5), TransformType::transform);
    EXPECT_EQ(transformTypeFromRawValue(0), TransformType::pending);
    EXPECT_FALSE(transformTypeFromRawValue(6));
    EXPECT_FALSE(transformTypeFromRawValue(-1));
}

} // namespace
