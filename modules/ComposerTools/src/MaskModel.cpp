#include <ComposerTools/MaskModel.hpp>

#include <stdexcept>
#include <string>

namespace composer_tools {

namespace {

using model::MaskToolType;

[[noreturn]] void illegalToolType(MaskToolType toolType)
{
    throw std::logic_error("ILLEGAL MASK TOOL TYPE: " + std::to_string(static_cast<int>(toolType)));
}

bool saveBuffer(const MaskBufferState& state)
{
    return state.maskBuffer && state.maskBuffer->save();
}

MaskBufferState savedState(const MaskBufferState& state)
{
    return { state.maskBuffer, state.maskBuffer->url() };
}

} // namespace

MaskParameter insetParameter(MaskToolType toolType)
{
    switch (toolType) {
    case MaskToolType::erase:
        return MaskParameter::eraseInset;
    case MaskToolType::paint:
        return MaskParameter::paintInset;
    default:
        illegalToolType(toolType);
    }
}

MaskParameter opacityParameter(MaskToolType toolType)
{
    switch (toolType) {
    case MaskToolType::erase:
        return MaskParameter::eraseOpacity;
    case MaskToolType::paint:
        return MaskParameter::paintOpacity;
    case MaskToolType::rectangle:
        return MaskParameter::rectangleOpacity;
    case MaskToolType::ellipse:
        return MaskParameter::ellipseOpacity;
    default:
        illegalToolType(toolType);
    }
}

MaskParameter sizeParameter(MaskToolType toolType)
{
    switch (toolType) {
    case MaskToolType::erase:
        return MaskParameter::eraseSize;
    case MaskToolType::paint:
        return MaskParameter::paintSize;
    default:
        illegalToolType(toolType);
    }
}

bool maskInset(const model::MaskDocument& document, MaskToolType toolType)
{
    switch (toolType) {
    case MaskToolType::paint:
        return document.paintInset;
    case MaskToolType::erase:
        return document.eraseInset;
    default:
        return false;
    }
}

float maskOpacity(const model::MaskDocument& document, MaskToolType toolType)
{
    switch (toolType) {
    case MaskToolType::erase:
        return document.eraseOpacity;
    case MaskToolType::rectangle:
        return document.rectangleOpacity;
    case MaskToolType::ellipse:
        return document.ellipseOpacity;
    case MaskToolType::paint:
        return document.paintOpacity;
    default:
        return 0;
    }
}

float maskSize(const model::MaskDocument& document, MaskToolType toolType)
{
    switch (toolType) {
    case MaskToolType::paint:
        return document.paintSize;
    case MaskToolType::erase:
        return document.eraseSize;
    default:
        return 0;
    }
}

model::MaskDocument settingMaskOpacity(const model::MaskDocument& document, float opacity, MaskToolType toolType)
{
    model::MaskDocument result = document;
    switch (toolType) {
    case MaskToolType::erase:
        result.eraseOpacity = opacity;
        break;
    case MaskToolType::rectangle:
        result.rectangleOpacity = opacity;
        break;
    case MaskToolType::ellipse:
        result.ellipseOpacity = opacity;
        break;
    case MaskToolType::paint:
        result.paintOpacity = opacity;
        break;
    default:
        break;
    }
    return result;
}

void MaskBufferState::synchronizeBuffer() const
{
    if (!maskBuffer || url == maskBuffer->url()) {
        return;
    }
    if (!url) {
        maskBuffer->clear();
        return;
    }
    maskBuffer->load(*url);
}

std::optional<MaskToolState> MaskToolState::savingBuffers() const
{
    if (!saveBuffer(currMaskBufferState) || !saveBuffer(prevMaskBufferState) || !saveBuffer(workMaskBufferState)) {
        return std::nullopt;
    }
    return MaskToolState { imageRect, wandSeedPoint, savedState(currMaskBufferState), savedState(prevMaskBufferState),
        savedState(workMaskBufferState) };
}

} // namespace composer_tools
