#pragma once

#include <ComposerTools/ControllerStore.hpp>

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace composer_tools {

// The element tools canvas's spaces for one document and view size. Canvas coordinates are the layer's own after
// its element's transform; image coordinates run 0...1 over the layer's box; renderer coordinates are clip space
// (y up).
struct CanvasTransforms {
    // The factor at which the layer just fits the view with the standard margin; 1 when the layer has no extent.
    double renderScale = 1;
    QTransform canvasToViewTransform;
    QTransform viewToCanvasTransform;
    QTransform canvasToViewToRendererTransform;
    QTransform viewToTransformedImageTransform;
    QTransform viewToUntransformedImageTransform;
};

// Canvas points to the layer's image, normalised over the box of the element's bounds under its own transform;
// the identity when that box is empty.
[[nodiscard]] QTransform canvasToImageTransform(const model::ComposedElement& composedElement);

// The spaces for a view of the given size showing `document` (mirrored left to right for the front camera).
[[nodiscard]] CanvasTransforms computeCanvasTransforms(const ControllerDocument& document, const QSizeF& viewSize,
    bool isMirrored, const QTransform& canvasToImage);

} // namespace composer_tools
