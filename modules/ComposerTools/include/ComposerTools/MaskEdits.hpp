#pragma once

#include <ComposerTools/MaskModel.hpp>

#include <QTransform>
#include <QUuid>

#include <memory>

namespace composer_tools {

// The state's three buffers, when the layer has any (a layer without area has none).
struct MaskBuffers {
    model::MaskToolMaskBuffer& curr;
    model::MaskToolMaskBuffer& prev;
    model::MaskToolMaskBuffer& work;
};
std::optional<MaskBuffers> maskBuffers(const MaskToolState& toolState);

// View points to mask pixels: the layer's untransformed image (0...1) scaled by the buffer's size.
QTransform maskViewToPixels(const QTransform& viewToImage, const model::MaskToolMaskBuffer& curr);

// The layer's mask showing "CURR" as it is now: its saved file, or the placeholder while it has none.
std::shared_ptr<model::MaskLoadable> liveMaskLoadable(model::MaskToolMaskBuffer& curr, const QUuid& layerId);

// Ends the editing of the last shape and forgets the wand's seed.
void resetEditing(MaskToolState& toolState);

// The model with its buffers saved and the layer showing the saved "CURR"; unchanged but for the scratch (cleared)
// when a buffer cannot be saved.
MaskModel savingMaskModel(MaskModel model, const QUuid& layerId);

// Ends a brush stroke or a shape drag: the buffers saved as one undo step.
MaskMutation maskCommitMutation(const QUuid& layerId);

} // namespace composer_tools
