#pragma once

#include <memory>

namespace metal_globals {
class MetalRenderer;
}

namespace model {

struct RenderContext;

// Something that draws an element for one tick. Implementers include <Model/RenderContext.hpp> and link the GPU
// rendering core (MetalGlobals), whose renderers they return.
class Renderable {
public:
    virtual ~Renderable() = default;

    // The element's drawing at one tick, or nullptr when there is nothing to draw (an opacity not above 0, say).
    [[nodiscard]] virtual std::shared_ptr<metal_globals::MetalRenderer> render(const RenderContext& context) = 0;
};

} // namespace model
