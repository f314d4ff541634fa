#pragma once

#include <ComposerView/CanvasViewController.hpp>

#include <Model/CompositionDocument.hpp>

#include <platform/gpu/RenderPass.hpp>

#include <any>
#include <memory>
#include <optional>

namespace composer_view {

// The canvas's scissor for its canvas frame in drawable pixels (origin top left), clamped to the drawable; none
// when the view has no width or the frame does not map to whole pixels.
[[nodiscard]] std::optional<platform::gpu::ScissorRect> canvasScissorRect(
    QSizeF drawableSize, double viewWidth, const QTransform& canvasToViewTransform, const QRectF& canvasFrame);

// Turns a document into what the canvas shows. A frame of an edit in progress (scratch state present) is built only
// when no other frame holds the canvas's guard; committed frames are always built. The seek tolerance: none, no
// seek; 0, an exact seek of the layers first and the frame drawn when it has finished; otherwise a seek with that
// tolerance (ticks) and the frame drawn at once. Main thread.
void renderCanvasForState(const model::CompositionDocument& document, const std::any& scratchState,
    std::optional<double> seekTolerance, bool clipToCanvasFrame, bool updateRenderBlocks, bool draw,
    const std::shared_ptr<const common::CanvasTransformProvider>& provider, CanvasViewController& canvas);

} // namespace composer_view
