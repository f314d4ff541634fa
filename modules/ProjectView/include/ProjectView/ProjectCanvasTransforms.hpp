#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace project_view {

// The canvas fitted into the view (aspect fit, centred, mirrored for the front camera) and the view's points
// in the renderer's normalised device coordinates.
struct ProjectCanvasTransforms {
    QTransform canvasToView;
    QTransform viewToCanvas;
    QTransform canvasToViewToRenderer;
};

ProjectCanvasTransforms projectCanvasTransforms(QSizeF viewSize, QSizeF canvasSize, bool isMirrored);

// The camera's point of interest for a canvas point on a camera layer: the point in the layer's own
// coordinates (through the inverse of `layerTransform`) over the element's size, centred at (0.5, 0.5) and
// limited to the unit square.
QPointF cameraPointOfInterest(QPointF canvasPoint, const QTransform& layerTransform, QSizeF elementSize);

} // namespace project_view
