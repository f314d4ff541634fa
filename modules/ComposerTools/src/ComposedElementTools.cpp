#include <ComposerTools/ComposedElementTools.hpp>

#include <ComposerTools/ChromaTool.hpp>
#include <ComposerTools/CropTool.hpp>
#include <ComposerTools/MaskTool.hpp>

namespace composer_tools {

std::vector<std::shared_ptr<ComposedElementTool>> makeComposedElementTools(
    const model::ComposedElement& composedElement, CanvasViewController& canvas, const QSizeF& canvasSize)
{
    return { std::make_shared<ChromaTool>(composedElement, canvas),
        std::make_shared<CropTool>(composedElement, canvas, canvasSize),
        std::make_shared<MaskTool>(composedElement, canvas) };
}

} // namespace composer_tools
