#pragma once

#include <ComposerTools/MaskBrushStamps.hpp>
#include <ComposerTools/MaskEdits.hpp>

#include <memory>
#include <optional>

namespace platform::gpu {
class Buffer;
class PixelBufferTexture;
} // namespace platform::gpu

namespace composer_tools {

// A running brush stroke, kept in the mask model's scratch from its begin to its end: the stamp, "WORK" as the
// stamps' render target, the stamp opacity and where the path has got to.
struct MaskToolBrushScratchState {
    std::shared_ptr<model::MaskToolMaskBuffer> stampBuffer;
    std::shared_ptr<model::MaskToolMaskBuffer> workMaskBuffer;
    std::shared_ptr<platform::gpu::PixelBufferTexture> workTarget;
    std::shared_ptr<platform::gpu::Buffer> fragmentUniformsBuffer;
    double brushStep = 0.5;
    MaskBrushPath path;

    // "WORK" cleared as the target of the stroke's stamps; none when the GPU cannot take it.
    static std::optional<MaskToolBrushScratchState> make(
        std::shared_ptr<model::MaskToolMaskBuffer> work, const MaskBrushMetrics& metrics, QPointF start);

    // Stamps along the path to `to` (mask pixels) in one GPU pass, waited for so that "WORK" holds them when this
    // returns. A pass that cannot be made draws nothing and keeps the remainder.
    void stamping(QPointF to);
};

// "CURR" from "PREV" and the stroke in "WORK": erase adds the stroke, paint takes it out. Other types are a
// programming error (logic_error "ILLEGAL MASK TOOL TYPE: n").
bool combineBrushStroke(model::MaskToolType toolType, const MaskBuffers& buffers);

} // namespace composer_tools
