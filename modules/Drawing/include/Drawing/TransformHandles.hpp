#pragma once

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/DrawingTool.hpp"
#include "Drawing/HandleGeometry.hpp"

#include <Graphics/BoundingBox.hpp>

#include <memory>
#include <optional>
#include <vector>

// The transform tool's selection box and what a drag of one of its eight handles does to the selected elements:
// the corners rotate or scale (the first ten points of the drag decide which), the edges stretch along one axis
// about the opposite edge.
namespace drawing {

// The union of the selected elements' boxes in canvas coordinates; nothing without a selected drawing or a
// selection, the empty box for a selection that names no element.
[[nodiscard]] std::optional<graphics::BoundingBox> selectedElementsBoundingBox(const Document& document);
// A copy of the elements with those at the indexes mapped through the transform; indexes past the end skipped.
[[nodiscard]] Elements applyingTransform(
    const QTransform& transform, const IndexSet& indexes, const Elements& elements);

namespace transform_tool {

// What a handle drag does. `transform` is never given to a drag; a state of that kind stays as it is.
enum class TransformType { pending = 0, rotate = 1, scale = 2, stretch = 3, transform = 4 };
[[nodiscard]] std::optional<TransformType> transformTypeFromRawValue(int raw);

// The box of the selection when a drag begins.
struct SelectedBox {
    // Nothing without a selected drawing or a selection. `transform` maps the canvas corners and centre.
    [[nodiscard]] static std::optional<SelectedBox> make(
        const Document& document, const QTransform& transform, const common::CanvasTransformProvider& provider);

    QRectF canvasSelectedBounds;
    Quad innerCanvasCorners;
    Quad outerCanvasCorners;
    QPointF canvasCenter;
    Quad innerViewCorners;
    Quad outerViewCorners;
    // The middle of the inner view corners 0 and 2.
    QPointF viewCenter;
    // Height over width in canvas coordinates; 1 for a box without width or height.
    double aspectRatio = 1;
    Quad innerCanvasMidpoints;
    Quad innerViewMidpoints;
};

} // namespace transform_tool

// A drag of a handle of the transform tool's box.
struct TransformToolState : DrawingScratchState {
    // Nothing without a selection, a selected drawing or its element list. `handleIndex` is the hit test's
    // index, 0 to 7: corners, then edges.
    [[nodiscard]] static std::optional<TransformToolState> make(const Document& document, int handleIndex,
        const QPointF& viewPoint, const common::CanvasTransformProvider& provider);

    QPointF _startViewPoint;
    // The corner (pending, rotate, scale) or the edge (stretch, in the order top, right, bottom, left).
    int _handleIndex = 0;
    IndexSet _selectedElementIndexSet;
    // The selected drawing's elements when the drag began, and the document then: shared by every state of the
    // drag, none of which changes them, so that a move does not copy them.
    std::shared_ptr<const Elements> _startElements;
    transform_tool::SelectedBox _startBox;
    Quad _startInnerCanvasCorners;
    QTransform _canvasToViewTransform;
    transform_tool::TransformType _transformType = transform_tool::TransformType::pending;
    DrawingAction stateAction = DrawingAction::selectedElementsModified;
    Document document;
    std::shared_ptr<const Document> originalDocument;
    // Where the overlay draws the box, view coordinates: the inner corners until the first applied move, then
    // the outer corners of the transformed box.
    std::vector<QPointF> transformedCorners;

    [[nodiscard]] DrawingAction action() const override { return stateAction; }
    [[nodiscard]] const Document& drawingSequenceDocument() const override { return document; }
    [[nodiscard]] const Document& originalDrawingSequenceDocument() const override { return *originalDocument; }

    // The next state for the finger at `viewPoint`. A corner drag waits 10 points, then decides without
    // applying anything; later moves transform the selection from its start. A transform that is not finite
    // leaves the state as it was.
    [[nodiscard]] TransformToolState moved(const QPointF& viewPoint, bool isAltMode) const;

private:
    explicit TransformToolState(const Document& document, transform_tool::SelectedBox box)
        : _startBox(std::move(box))
        , document(document)
        , originalDocument(std::make_shared<const Document>(document))
    {
    }
};

} // namespace drawing
