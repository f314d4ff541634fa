#include "ProjectView/ProjectCanvasTransforms.hpp"

#include <algorithm>

namespace project_view {

ProjectCanvasTransforms projectCanvasTransforms(QSizeF viewSize, QSizeF canvasSize, bool isMirrored)
{
    const double w = viewSize.width();
    const double h = viewSize.height();
    const double scale = std::min(h / canvasSize.height(), w / canvasSize.width());
    const double horizontal = isMirrored ? -scale : scale;
    const QTransform canvasToView(horizontal, 0, 0, scale, w / 2, h / 2);
    const QTransform viewToRenderer(2 / w, 0, 0, -2 / h, -1, 1);
    // Row-vector convention: the left factor applies first.
    return { canvasToView, canvasToView.inverted(), canvasToView * viewToRenderer };
}

QPointF cameraPointOfInterest(QPointF canvasPoint, const QTransform& layerTransform, QSizeF elementSize)
{
    const QPointF local = layerTransform.inverted().map(canvasPoint);
    return { std::clamp(local.x() / elementSize.width() + 0.5, 0.0, 1.0),
        std::clamp(local.y() / elementSize.height() + 0.5, 0.0, 1.0) };
}

} // namespace project_view
