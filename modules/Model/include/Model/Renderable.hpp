#pragma once

#include <Model/Loadable.hpp>

#include <Common/ChromaFilter.hpp>
#include <MetalGlobals/MetalQuadBuffers.hpp>
#include <MetalGlobals/MetalRenderer.hpp>
#include <MetalGlobals/RendererOptions.hpp>

#include <platform/gpu/Texture.hpp>

#include <QTransform>

#include <memory>
#include <optional>

namespace model {

class MaskLoadable;

// Something that draws an element for one tick.
class Renderable {
public:
    virtual ~Renderable() = default;

    // The element's drawing at one tick, or nullptr when there is nothing to draw (an opacity not above 0, say).
    // - transform: the layer's full transform (its motion at the tick, then the parent's transform);
    // - quadBuffers: the layer's own (carrying its crop), or the shared default ones when cropping is off;
    // - chromaFilter: absent when chroma keying is off or the layer has none;
    // - maskLoadable: nullptr when masking is off or the layer has no mask;
    // - loadedLoadables: nullptr, or loaded copies to use in place of the loadables with the same ids;
    // - options: passed down;
    // - pictureTexture, segmentationTexture: a live picture (and its person segmentation) replacing the
    //   element's own, passed down unchanged from the top; may be nullptr;
    // - localTick: the element's own tick;
    // - opacity: the layer's opacity times the opacity passed in.
    [[nodiscard]] virtual std::shared_ptr<metal_globals::MetalRenderer> render(const QTransform& transform,
        const std::shared_ptr<metal_globals::MetalQuadBuffers>& quadBuffers,
        const std::optional<common::ChromaFilter>& chromaFilter, const std::shared_ptr<MaskLoadable>& maskLoadable,
        const LoadableMap* loadedLoadables, const metal_globals::RendererOptions& options,
        const std::shared_ptr<platform::gpu::Texture>& pictureTexture,
        const std::shared_ptr<platform::gpu::Texture>& segmentationTexture, double localTick, float opacity)
        = 0;
};

} // namespace model
