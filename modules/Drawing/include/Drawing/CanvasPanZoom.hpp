#pragma once

#include "Drawing/DrawingStore.hpp"

#include <Common/CanvasTransformProvider.hpp>

#include <platform/ui/GestureRecognizer.hpp>

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace drawing {

// The drawing canvas's three transforms for a view of that size showing the canvas point `center` at its middle
// at `scale`: canvas to view, its inverse, and canvas to the GPU's normalised device coordinates (y up).
struct CanvasViewTransforms {
    QTransform canvasToView;
    QTransform viewToCanvas;
    QTransform canvasToViewToRenderer;
};
[[nodiscard]] CanvasViewTransforms canvasViewTransforms(const QSizeF& viewSize, const QPointF& center, double scale);

// The closest the canvas zooms in, view points per canvas unit; the drawing document's own bound.
inline constexpr double largestViewScale = model::DrawingSequenceDocument::largestViewScale;

// A pan-zoom gesture's working state in the model's scratch state.
struct PanZoomToolState {
    model::DrawingSequenceDocument document;
    QPointF startViewPoint;
    QPointF startCanvasPoint;
    QPointF startViewCenter;
    double startViewScale = 1;
    // Where the view centre is shown in the view.
    QPointF viewOffset;
};

// The reducer of one pan-zoom event at `location` (view coordinates) with the gesture's `scale` since it began.
// The canvas point under the gesture's start stays under it, also when the zoom stops at largestViewScale. A
// change whose scale is not finite and above 0, or whose centre is not finite, changes nothing. Ended and
// cancelled keep the last centre and scale.
[[nodiscard]] DrawingReducer panZoomReducer(platform::ui::GestureState state, const QPointF& location,
    double scale, const common::CanvasTransformProvider& transforms);

} // namespace drawing
