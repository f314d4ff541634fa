#pragma once

#include <Model/ComposedElement.hpp>

#include <cstdint>

namespace metal_globals {
class RenderableMTKView;
}

namespace composer_tools {

// How the element tools screen shows the whole open project around the layer it edits.
class GlobalRendererObj {
public:
    virtual ~GlobalRendererObj() = default;
    // From now on the project, with `composedElement` (the edited layer) in place of its selection, is drawn into
    // the view; a camera layer in the project shows the live camera.
    virtual void attach(const model::ComposedElement& composedElement, metal_globals::RenderableMTKView* renderableView)
        = 0;
    // Draws the project at a tick of the layer's own time line (the renderer adds the layer's start).
    virtual void render(std::int64_t atTick) = 0;
    // Gives the view back: its renderer and render blocks cleared, the camera as attach found it.
    virtual void detach() = 0;
};

} // namespace composer_tools
