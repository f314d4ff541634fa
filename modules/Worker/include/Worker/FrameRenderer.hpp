#pragma once

#include <Model/Composition.hpp>
#include <Model/ComposedElementQuadBuffers.hpp>
#include <Model/Loadable.hpp>

#include <MetalGlobals/MetalRenderer.hpp>
#include <MetalGlobals/RendererOptions.hpp>

#include <QTransform>

#include <memory>
#include <vector>

namespace platform::gpu {
class Texture;
}

namespace worker {

// What a driver hands to the frame renderer, passed unchanged to every layer (nested compositions derive their
// own from their layer).
struct FrameRequest {
    // Maps composition space onto the target.
    QTransform parentTransform;
    // Null, or loaded copies the workers draw from in place of their own state (and masks by id).
    const model::LoadableMap* loadables = nullptr;
    metal_globals::RendererOptions options;
    // The live camera frame and its person mask, for camera layers; either may be null.
    std::shared_ptr<platform::gpu::Texture> pictureTexture;
    std::shared_ptr<platform::gpu::Texture> segmentationTexture;
    float opacity = 1;
    // For frames encoded on another thread: every layer takes its picture and mask now.
    bool picturesAtBuildTime = false;
    // Where the shared uncropped quad comes from when cropping is off; null: the GPU state's.
    std::shared_ptr<model::QuadBuffersFactory> quads;
};

// One layer at a local tick: none outside its span, where its motion gives no transform, or where its worker has
// nothing to draw. The request's opacity multiplies the layer's own.
[[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> makeLayerRenderer(
    const model::ComposedElement& layer, const FrameRequest& request, double localTick);

// A composition at a composition tick: its layers in stored order as one renderer. The shared empty renderer
// when the opacity is not above 0 or there are no layers; otherwise a renderer of its own even when no layer
// draws.
[[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> makeCompositionRenderer(
    const model::Composition& composition, const FrameRequest& request, double tick);

// One renderer running the given ones in order; it owns them until it is released.
[[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> combinedRenderer(
    std::vector<std::shared_ptr<metal_globals::MetalRenderer>> renderers);

// The layers present at an integer tick (both ends of each layer inside), in stored order.
[[nodiscard]] std::vector<model::ComposedElement> composedElementsAtTick(
    const model::Composition& composition, std::int64_t tick);

// Whether a camera layer, or a camera layer with person segmentation on, is anywhere in the composition,
// nested compositions included.
[[nodiscard]] bool containsCameraElement(const model::Composition& composition);
[[nodiscard]] bool containsPersonSegmentedCamera(const model::Composition& composition);

} // namespace worker
