#pragma once

#include <ComposerTools/ComposedElementTools.hpp>
#include <ComposerTools/MaskTool.hpp>

#include <memory>

namespace composer_tools_test {

// The screen's tools with the mask tool asking the given segmentation services.
inline composer_tools::ComposedElementToolFactory toolsWith(composer_tools::MaskSegmentationServices services)
{
    return [services](const model::ComposedElement& layer, composer_tools::CanvasViewController& canvas,
               const QSizeF& canvasSize) {
        auto tools = composer_tools::makeComposedElementTools(layer, canvas, canvasSize);
        tools.back() = std::make_shared<composer_tools::MaskTool>(
            layer, canvas, composer_tools::MaskToolServices { services, nullptr });
        return tools;
    };
}

} // namespace composer_tools_test
