#pragma once

#include <Common/ChromaFilter.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/MetalRenderer.hpp>

#include <platform/gpu/Texture.hpp>

#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace metal_globals_test {

// One image layer as the layer renderers draw it: a textured quad with its transform, opacity, optional chroma
// key, mask and segmentation matte.
struct Layer {
    Layer(std::shared_ptr<platform::gpu::Texture> sourceTexture) // NOLINT: a layer is its source at first
        : source(std::move(sourceTexture))
    {
    }

    std::shared_ptr<platform::gpu::Texture> source;
    std::shared_ptr<platform::gpu::Texture> mask;
    std::shared_ptr<platform::gpu::Texture> segmentation;
    std::shared_ptr<metal_globals::MetalQuadBuffers> quad; // the default quad when absent
    QTransform transform;
    float opacity = 1.0f;
    std::optional<common::ChromaFilter> chromaFilter;
};

// Draws the layer with the pipeline its flags select, taking its uniform buffers from the shared pools; the
// buffers used are appended to `used`.
void drawLayer(platform::gpu::RenderCommandEncoder& encoder, const Layer& layer, bool multisampled,
    std::vector<std::shared_ptr<metal_globals::RecyclableBuffer>>& used);

// A renderer drawing the layers in order (multisampled, as the offscreen renderer and the views are).
std::shared_ptr<metal_globals::MetalRenderer> layersRenderer(std::vector<Layer> layers);

std::shared_ptr<platform::gpu::Texture> textureFromImage(const QImage& image);
std::shared_ptr<platform::gpu::Texture> maskTexture(const QImage& grayscale);

} // namespace metal_globals_test
