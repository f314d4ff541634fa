#include <ComposerTools/MaskEdits.hpp>

#include <Common/Directories.hpp>

namespace composer_tools {

std::optional<MaskBuffers> maskBuffers(const MaskToolState& toolState)
{
    if (!toolState.currMaskBufferState.maskBuffer || !toolState.prevMaskBufferState.maskBuffer
        || !toolState.workMaskBufferState.maskBuffer) {
        return std::nullopt;
    }
    return MaskBuffers { *toolState.currMaskBufferState.maskBuffer, *toolState.prevMaskBufferState.maskBuffer,
        *toolState.workMaskBufferState.maskBuffer };
}

QTransform maskViewToPixels(const QTransform& viewToImage, const model::MaskToolMaskBuffer& curr)
{
    return viewToImage * QTransform::fromScale(curr.size().width(), curr.size().height());
}

std::shared_ptr<model::MaskLoadable> liveMaskLoadable(model::MaskToolMaskBuffer& curr, const QUuid& layerId)
{
    return model::MaskLoadable::create(
        curr.url().value_or(common::Constants::placeholderFileURL()), layerId, curr.size(), curr.texture());
}

void resetEditing(MaskToolState& toolState)
{
    toolState.imageRect.reset();
    toolState.wandSeedPoint.reset();
}

MaskModel savingMaskModel(MaskModel model, const QUuid& layerId)
{
    model.scratch.reset();
    const std::optional<MaskToolState> saved = model.state.toolState.savingBuffers();
    if (!saved || !saved->currMaskBufferState.url) {
        return model;
    }
    model.state.toolState = *saved;
    model.state.maskLoadable = model::MaskLoadable::create(*saved->currMaskBufferState.url, layerId,
        saved->currMaskBufferState.maskBuffer->size(), saved->currMaskBufferState.maskBuffer->texture());
    return model;
}

MaskMutation maskCommitMutation(const QUuid& layerId)
{
    return [layerId](const MaskModel& model) -> std::optional<MaskStoreState> {
        return MaskStoreState { savingMaskModel(model, layerId), MaskAction::mask() };
    };
}

} // namespace composer_tools
