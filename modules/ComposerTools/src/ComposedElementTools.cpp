#include <ComposerTools/ComposedElementTools.hpp>

#include <ComposerTools/ChromaTool.hpp>

namespace composer_tools {

std::vector<std::shared_ptr<ComposedElementTool>> makeComposedElementTools(
    const model::ComposedElement& composedElement, CanvasViewController& canvas, const QSizeF& canvasSize)
{
    (void)canvasSize;
    return { std::make_shared<ChromaTool>(composedElement, canvas) };
}

} // namespace composer_tools
