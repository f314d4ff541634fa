#pragma once

#include "Drawing/DrawingTool.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"

#include <platform/geometry/Path.hpp>

#include <functional>
#include <optional>
#include <utility>

// The rectangle, ellipse, polygon and flower tools: a drag makes one closed, filled shape from a unit shape
// mapped onto the dragged area, previewed in the fill colour while the finger moves. The shape made last keeps
// a box with handles until another shape is begun or the tool state is dropped.
namespace drawing {

// The unit shape for the document's present settings.
using UnitShapeProvider = std::function<platform::geometry::Path(const model::DrawingSequenceDocument&)>;
// The map from the unit frame onto the dragged area (is constrained, start, end).
using DrawingTransformProvider = std::function<QTransform(bool, const QPointF&, const QPointF&)>;

// The unit square onto the rectangle from `start` to `end`; constrained, onto the square of the larger side on
// the finger's side of the start.
[[nodiscard]] QTransform cornerToCornerTransform(bool isConstrained, const QPointF& start, const QPointF& end);
// (0, 0) onto `start` and the unit vertex (0, -1) onto `end`; `isConstrained` has no effect.
[[nodiscard]] QTransform centerToVertexTransform(bool isConstrained, const QPointF& start, const QPointF& end);

// A drag that makes a new shape.
struct ShapeToolCreateScratchState : DrawingScratchState {
    ShapeToolCreateScratchState(platform::geometry::Path unitShape, DrawingTransformProvider drawingTransformProvider,
        const QPointF& startViewPoint, bool isConstrained, const model::DrawingSequenceDocument& document)
        : unitShape(std::move(unitShape))
        , drawingTransformProvider(std::move(drawingTransformProvider))
        , startViewPoint(startViewPoint)
        , viewPoint(startViewPoint)
        , isConstrained(isConstrained)
        , document(document)
        , originalDocument(document)
    {
    }

    platform::geometry::Path unitShape;
    DrawingTransformProvider drawingTransformProvider;
    QPointF startViewPoint;
    QPointF viewPoint;
    bool isConstrained = false;
    // Set by the finishing step to the state of the shape it added.
    std::optional<ShapeToolState> selectedShapeState;
    DrawingAction stateAction = DrawingAction::elementAddedOrRemoved;
    model::DrawingSequenceDocument document;
    model::DrawingSequenceDocument originalDocument;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const model::DrawingSequenceDocument& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const model::DrawingSequenceDocument& originalDrawingSequenceDocument() const override
    {
        return originalDocument;
    }

    // The unit shape in view coordinates as the drag stands.
    [[nodiscard]] platform::geometry::Path viewShape() const;
    // The shape added to the selected drawing and selected, its state kept; unchanged when no path results.
    [[nodiscard]] ShapeToolCreateScratchState finishing(const QTransform& viewToCanvasTransform) const;
};

// The stroke recognizer's events as reducers of a shape tool. The changed reducer reads the recognizer's
// alternate mode when it runs.
[[nodiscard]] DrawingReducer shapeToolStrokeGestureReducer(const common::StrokeGestureRecognizer& recognizer,
    const common::CanvasTransformProvider& provider, const UnitShapeProvider& unitShapeProvider,
    const DrawingTransformProvider& drawingTransformProvider);

class AbstractShapeTool : public Tool {
public:
    AbstractShapeTool(UnitShapeProvider unitShapeProvider, DrawingTransformProvider drawingTransformProvider);

    // Each kind of shape tool names its own type; the base has none.
    [[nodiscard]] model::DrawingToolType toolType() const override;
    [[nodiscard]] StrokeHandler handleStrokeGesture() const override { return _handleStrokeGesture; }
    // The shape being dragged, or else the box of the shape made last.
    void draw(
        QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const override;

private:
    StrokeHandler _handleStrokeGesture;
    ToolColors colors_;
};

class RectangleTool : public AbstractShapeTool {
public:
    RectangleTool();
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::rectangle; }
};

class EllipseTool : public AbstractShapeTool {
public:
    EllipseTool();
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::ellipse; }
};

class PolygonTool : public AbstractShapeTool {
public:
    PolygonTool();
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::polygon; }
};

class FlowerTool : public AbstractShapeTool {
public:
    FlowerTool();
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::flower; }
};

} // namespace drawing
