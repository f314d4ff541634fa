#pragma once

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingTool.hpp"
#include "Drawing/SelectionBoxDrawing.hpp"

#include <optional>

// The transform tool selects elements of the selected drawing and moves, rotates, scales and stretches them: a
// click selects the topmost element under it or clears the selection, a long press (or Ctrl+click) toggles an
// element and then drags the selection, and a stroke drags a handle of the selection box, the whole selection,
// or, with nothing selected, draws a selection rectangle.
namespace drawing {

// The recognizer that began a gesture.
enum class TransformToolGesture { longPress, stroke, tap };

// Moving the selection.
struct TranslateToolState : DrawingScratchState {
    // Nothing without a selection, a selected drawing or its element list.
    [[nodiscard]] static std::optional<TranslateToolState> make(
        const Document& document, bool isMinimumPending, const QPointF& viewPoint);

    IndexSet _selectedElementIndexSet;
    // Every element of the selected drawing when the move began.
    Elements _startElements;
    QPointF _startViewPoint;
    // The finger must still travel 12 points before anything moves.
    bool _isMinimumPending = false;
    DrawingAction stateAction = DrawingAction::elementSelectionModified;
    Document document;
    Document originalDocument;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return originalDocument; }

    // The selection moved by the whole displacement from the start, in canvas units.
    [[nodiscard]] TranslateToolState moved(const QPointF& viewPoint) const;

private:
    explicit TranslateToolState(const Document& document)
        : document(document)
        , originalDocument(document)
    {
    }
};

// Selecting the elements whose boxes a rectangle overlaps.
struct ShapeSelectionBoxToolState : DrawingScratchState {
    ShapeSelectionBoxToolState(
        const Document& document, const QPointF& viewPoint, const common::CanvasTransformProvider& provider);

    QTransform _viewToCanvasTransform;
    QPointF _startCanvasPoint;
    DrawingAction stateAction = DrawingAction::elementSelectionModified;
    Document document;
    Document originalDocument;
    QPointF startViewPoint;
    QPointF currentViewPoint;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return originalDocument; }

    // The selection made afresh from the rectangle to `viewPoint`: boxes that only touch it stay out, and a
    // rectangle that meets nothing leaves the selection absent.
    [[nodiscard]] ShapeSelectionBoxToolState moved(const QPointF& viewPoint) const;
    // The rectangle, filled at alpha 0.15 and outlined in "drawingTransformBox" (or `box`), in view coordinates.
    void draw(QPainter& painter) const;
    void draw(QPainter& painter, QColor box) const;
};

// The first step of a gesture, applied to the model when the store runs it. Every model it gives has no tool
// state.
[[nodiscard]] DrawingReducer transformBeganReducer(TransformToolGesture gesture, const QPointF& canvasPoint,
    const QPointF& viewPoint, const common::CanvasTransformProvider& provider);
// A move of a gesture under way; the stroke recognizer (none for a long press) gives the alternate mode.
[[nodiscard]] DrawingReducer transformChangedReducer(
    const QPointF& viewPoint, const common::StrokeGestureRecognizer* strokeGestureRecognizer);

class TransformTool : public Tool {
public:
    [[nodiscard]] model::DrawingToolType toolType() const override { return model::DrawingToolType::transform; }
    [[nodiscard]] LongPressHandler handleLongPressGesture() const override;
    [[nodiscard]] TapHandler handleSingleTapGesture() const override;
    [[nodiscard]] StrokeHandler handleStrokeGesture() const override;
    // The selected shapes' outlines, the selection box with its handles and a selection rectangle under way.
    void draw(
        QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const override;

private:
    ToolColors colors_;
};

} // namespace drawing
