#pragma once

#include "Drawing/DrawingOperations.hpp"
#include "Drawing/DrawingStore.hpp"

#include <Common/CanvasTransformProvider.hpp>

#include <Graphics/DrawingElement.hpp>

#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <optional>
#include <vector>

// The colour picker: a drag from the colour button over the canvas shows, in a ring under the pointer, the
// colour of the topmost shape there, and takes it as the fill colour on release.
namespace drawing {

// The picker's scratch state for the length of the drag. Not a gesture scratch state: the shared end and
// cancel reducers leave it alone.
struct PickerToolState {
    // The document when the drag began; changed only when it ends.
    model::DrawingSequenceDocument drawingSequenceDocument;
    QTransform viewToCanvasTransform;
    // The drag's point in the canvas view.
    QPointF viewPoint;
    // The colour under the point; nothing when no shape lies there.
    std::optional<model::Color> fillColor;

    [[nodiscard]] PickerToolState pickingColor(const QPointF& point) const;
    // The picked colour as the fill colour, and on the selected elements while the transform or modify tool is
    // selected; unchanged when nothing was picked.
    [[nodiscard]] PickerToolState applyingPickedColor() const;
    // The band between radii 36 and 60 around the point, in the picked colour.
    void drawLoupe(QPainter& painter) const;
};

// Every model these give is published as `fillColorPicked`, without tool state.
[[nodiscard]] DrawingState handlePickerBegan(
    const DrawingModel& model, const common::CanvasTransformProvider& provider, const QPointF& viewPoint);
[[nodiscard]] std::optional<DrawingState> handlePickerChanged(const DrawingModel& model, const QPointF& viewPoint);
[[nodiscard]] std::optional<DrawingState> handlePickerEnded(const DrawingModel& model);
[[nodiscard]] DrawingState handlePickerCancelled(const DrawingModel& model);

// The canvas overlay during the drag: the selected elements' outlines and the ring.
void drawPickerOverlay(QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider);

// The elements at the indexes, in index order; indexes past the end are skipped.
[[nodiscard]] std::vector<graphics::DrawingElementPointer> elements(
    const std::vector<graphics::DrawingElementPointer>& elements, const IndexSet& indexes);

} // namespace drawing
