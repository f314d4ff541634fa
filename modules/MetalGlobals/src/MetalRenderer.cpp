#include "MetalGlobals/MetalRenderer.hpp"

namespace metal_globals {

MetalRenderer::MetalRenderer(RenderBlock renderBlock, ComputeBlock computeBlock,
    std::shared_ptr<const void> retainedData,
    std::optional<std::vector<std::shared_ptr<RecyclableBuffer>>> recyclableBuffers)
    : renderBlock_(std::move(renderBlock))
    , computeBlock_(std::move(computeBlock))
    , retainedData_(std::move(retainedData))
    , recyclableBuffers_(std::move(recyclableBuffers))
{
}

const std::shared_ptr<MetalRenderer>& MetalRenderer::empty()
{
    static const auto renderer = std::make_shared<MetalRenderer>([](platform::gpu::RenderCommandEncoder&) {});
    return renderer;
}

} // namespace metal_globals
