#pragma once

#include <ComposerView/ComposerTransformTool.hpp>
#include <platform/ui/NamedColorCache.hpp>

#include <QPainter>
#include <QWidget>

namespace composer_view {

// Draws what the transform tool works with over the canvas: the selected layer's motion path and nodes, its
// anchor, its box with handles or its rotation ring, and while rotating or scaling a label with the values. Also
// hands the fingers of a running gesture to the demo overlay, when one is shown. Its colours come from `colors`.
void drawTransformOverlay(QWidget& view, QPainter& painter, const composer_view_model::ComposerState& state,
    const QTransform& canvasToView, const QTransform& viewToCanvas, const TransformToolSettings& settings,
    platform::ui::NamedColorCache& colors);

// A rotation in turns or a scale as the label shows it: two decimals below 10, one from there on.
[[nodiscard]] QString formattedMeasure(double value);

} // namespace composer_view
