#pragma once

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingTool.hpp"

#include <optional>
#include <vector>

// The node modify tool edits the selected elements at the level of their nodes: it chooses elements, selects
// nodes (a click, a long press or Ctrl+click, a box), drags the selected nodes, a handle of a selected node or a
// point of a segment, and a click on a segment inserts a node there. Hit radii are view points over the zoom.
namespace drawing {

// Dragging the selected nodes; successive offsets add up.
struct DragNodesToolState : DrawingScratchState {
    DragNodesToolState(const QPointF& viewPoint, const Document& document)
        : _prevViewPoint(viewPoint)
        , document(document)
        , originalDocument(document)
    {
    }

    QPointF _prevViewPoint;
    DrawingAction stateAction = DrawingAction::selectedElementsModified;
    Document document;
    Document originalDocument;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return originalDocument; }

    [[nodiscard]] DragNodesToolState updating(const QPointF& viewPoint) const;
};

// A box that adds the nodes of the selected elements inside it to the node selection.
struct NodeSelectionBoxToolState : DrawingScratchState {
    NodeSelectionBoxToolState(const Document& document, const IndexSet& selection, const QPointF& viewPoint,
        const common::CanvasTransformProvider& provider);

    // Never empty.
    IndexSet _selectedElementIndexSet;
    std::vector<NodeAddress> _startSelectedNodeAddresses;
    QTransform _viewToCanvasTransform;
    QPointF _startCanvasPoint;
    QPointF startViewPoint;
    DrawingAction stateAction = DrawingAction::nodeSelectionModified;
    Document document;
    Document originalDocument;
    QPointF currentViewPoint;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return originalDocument; }

    // The start selection followed by the nodes inside the box (its edges included), made afresh each time.
    [[nodiscard]] NodeSelectionBoxToolState updating(const QPointF& viewPoint) const;
};

// The reducers of the tool's gestures; points are canvas points except where named view points.
[[nodiscard]] DrawingReducer modifyLongPressReducer(const QPointF& canvasPoint);
[[nodiscard]] DrawingReducer modifyTapReducer(const QPointF& canvasPoint);
[[nodiscard]] DrawingReducer modifyStrokeBeganReducer(
    const QPointF& canvasPoint, const QPointF& viewPoint, const common::CanvasTransformProvider& provider);
// The stroke recognizer's alternate mode is read when the reducer runs.
[[nodiscard]] DrawingReducer modifyStrokeChangedReducer(
    const QPointF& viewPoint, const common::StrokeGestureRecognizer& recognizer);

class ShapeModifyTool : public Tool {
public:
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::modify; }
    [[nodiscard]] LongPressHandler handleLongPressGesture() const override;
    [[nodiscard]] TapHandler handleSingleTapGesture() const override;
    [[nodiscard]] StrokeHandler handleStrokeGesture() const override;
    // The selected shapes' outlines and nodes, the selected nodes with their handles, a box under way.
    void draw(
        QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const override;
};

} // namespace drawing
