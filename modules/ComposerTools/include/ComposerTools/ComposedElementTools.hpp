#pragma once

#include <ComposerTools/ComposerToolsViewController.hpp>

namespace composer_tools {

// The element tools screen's tools for a layer, in button order.
std::vector<std::shared_ptr<ComposedElementTool>> makeComposedElementTools(
    const model::ComposedElement& composedElement, CanvasViewController& canvas, const QSizeF& canvasSize);

} // namespace composer_tools
