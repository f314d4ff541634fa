#pragma once

#include <Model/Loadable.hpp>

#include <Common/ChromaFilter.hpp>
#include <MetalGlobals/RendererOptions.hpp>

#include <QTransform>

#include <memory>
#include <optional>

namespace metal_globals {
class MetalQuadBuffers;
}

namespace platform::gpu {
class Texture;
}

namespace model {

class MaskLoadable;

// What one layer's drawing at one tick depends on, handed from the composition down to each element's
// renderable (a nested composition hands a derived context on to its own layers). Needs the GPU rendering core
// (MetalGlobals) to be linked.
struct RenderContext {
    // The layer's full transform: its motion at the tick, then the parent's transform.
    QTransform transform;
    // The layer's own (carrying its crop), or the shared default ones when cropping is off.
    std::shared_ptr<metal_globals::MetalQuadBuffers> quadBuffers;
    // Absent when chroma keying is off or the layer has none.
    std::optional<common::ChromaFilter> chromaFilter;
    // Null when masking is off or the layer has no mask.
    std::shared_ptr<MaskLoadable> maskLoadable;
    // Null, or loaded copies to use in place of the loadables with the same ids.
    const LoadableMap* loadedLoadables = nullptr;
    // Passed down unchanged.
    metal_globals::RendererOptions options;
    // A live picture and its person segmentation replacing the element's own, passed down unchanged from the
    // top; either may be null.
    std::shared_ptr<platform::gpu::Texture> pictureTexture;
    std::shared_ptr<platform::gpu::Texture> segmentationTexture;
    // The element's own tick.
    double localTick = 0;
    // The layer's opacity times the opacity passed in.
    float opacity = 1;
    // Frames drawn on another thread (the offline writer's render thread) take their pictures when they are
    // built; live views read them when the frame is encoded, so that a picture arriving in between is drawn.
    bool picturesAtBuildTime = false;
};

} // namespace model
