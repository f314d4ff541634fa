#pragma once

#include "Drawing/DrawingTool.hpp"
#include "Drawing/HandleGeometry.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"

#include <array>
#include <optional>
#include <vector>

// The box around the shape a shape tool made last, with handles at its corners, edge middles and centre: a drag
// on a handle moves, stretches, rotates or scales that shape, rebuilt each time from its unit shape.
namespace drawing::shape_tool {

// What a handle drag does. A corner drag starts `pending` and turns into `rotate` or `scale` once.
enum class TransformType { pending = 0, rotate = 1, scale = 2, stretch = 3, translate = 4, transform = 5 };
[[nodiscard]] std::optional<TransformType> transformTypeFromRawValue(int raw);

// The box of a shape tool state in the canvas's present transforms.
struct SelectedBox {
    SelectedBox(const ShapeToolState& state, const common::CanvasTransformProvider& provider);

    // The corners of the unit shape's box in canvas coordinates.
    Quad innerCanvasCorners;
    Quad outerCanvasCorners;
    QPointF canvasCenter;
    Quad innerViewCorners;
    // The inner view corners pushed the box margin outwards.
    Quad outerViewCorners;
    // The middle of the outer corners 0 and 2.
    QPointF viewCenter;
    Quad innerCanvasMidpoints;
    Quad outerCanvasMidpoints;
    Quad innerViewMidpoints;
    Quad outerViewMidpoints;
    // Height over width in canvas coordinates.
    double aspectRatio = 1;
    // The direction of the outer box's top edge, radians.
    double rotation = 0;

    // In the order they are hit-tested: the outer corners, the outer edge middles, the centre.
    [[nodiscard]] std::array<QPointF, 9> handles() const;
};

// A drag on a handle of the box.
struct ShapeToolTransformScratchState : DrawingScratchState {
    ShapeToolTransformScratchState(int handle, const QPointF& startViewPoint, const ShapeToolState& state,
        const model::DrawingSequenceDocument& document, const common::CanvasTransformProvider& provider);

    QPointF _startViewPoint;
    // The handle within its group of four: corner, or edge (top, right, bottom, left); 0 for the centre.
    int _handleIndex = 0;
    // The selected drawing's elements but its last, the shape being transformed.
    std::vector<model::DrawingElementWrapper> _startElements;
    ShapeToolState _startShapeToolState;
    SelectedBox _startBox;
    QTransform _viewToCanvasTransform;
    TransformType _transformType = TransformType::pending;
    DrawingAction stateAction = DrawingAction::selectedElementsModified;
    model::DrawingSequenceDocument document;
    model::DrawingSequenceDocument originalDocument;
    ShapeToolState shapeToolState;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const model::DrawingSequenceDocument& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const model::DrawingSequenceDocument& originalDrawingSequenceDocument() const override
    {
        return originalDocument;
    }

    // The next state for the finger at `viewPoint`, every step measured from the drag's start. A step whose
    // transform is not finite, or whose shape cannot be made, changes nothing but the decided kind.
    [[nodiscard]] ShapeToolTransformScratchState moved(const QPointF& viewPoint, bool isAltMode) const;
};

// The first model of a transform drag when a drag beginning at `viewPoint` starts on a handle of the model's
// shape tool state (closer than the handle reach); nothing otherwise, or without a selected drawing.
[[nodiscard]] std::optional<DrawingState> transformBeganModel(
    const DrawingModel& model, const common::CanvasTransformProvider& provider, const QPointF& viewPoint);
// The model after one move of a transform drag: the shape as transformed, its state as the tool state.
[[nodiscard]] DrawingState transformChangedModel(
    const ShapeToolTransformScratchState& state, const QPointF& viewPoint, bool isAltMode);
// The end of a transform drag: the document as the last move left it; the box stays.
[[nodiscard]] DrawingState transformEndedModel(const DrawingModel& model, const ShapeToolTransformScratchState& state);

// The box and its handles, in view coordinates.
void drawSelectedBox(QPainter& painter, const ShapeToolState& state, const common::CanvasTransformProvider& provider,
    const ToolColors& colors);

} // namespace drawing::shape_tool
