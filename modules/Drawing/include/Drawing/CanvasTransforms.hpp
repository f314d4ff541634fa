#pragma once

#include <Common/CanvasTransformProvider.hpp>

// The canvas's transforms as they were when a handler ran. A reducer keeps this copy instead of the canvas
// itself, which it must not outlive.
namespace drawing {

class CanvasTransforms : public common::CanvasTransformProvider {
public:
    explicit CanvasTransforms(const common::CanvasTransformProvider& provider)
        : viewToCanvas_(provider.viewToCanvasTransform())
        , canvasToView_(provider.canvasToViewTransform())
        , canvasToViewToRenderer_(provider.canvasToViewToRendererTransform())
    {
    }

    [[nodiscard]] QTransform viewToCanvasTransform() const override { return viewToCanvas_; }
    [[nodiscard]] QTransform canvasToViewTransform() const override { return canvasToView_; }
    [[nodiscard]] QTransform canvasToViewToRendererTransform() const override { return canvasToViewToRenderer_; }

private:
    QTransform viewToCanvas_;
    QTransform canvasToView_;
    QTransform canvasToViewToRenderer_;
};

} // namespace drawing
