#pragma once

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/MetalRenderer.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>

#include <platform/gpu/Texture.hpp>

#include <QImage>

#include <memory>
#include <vector>

namespace metal_globals_test {

// One image layer as the layer renderers draw it.
using Layer = metal_globals::TexturedQuad;

// Draws the layer with the pipeline of its inputs and of the target; its uniform buffers are appended to `used`.
void drawLayer(platform::gpu::RenderCommandEncoder& encoder, const Layer& layer,
    std::vector<std::shared_ptr<metal_globals::RecyclableBuffer>>& used);

// A renderer drawing the layers in order.
std::shared_ptr<metal_globals::MetalRenderer> layersRenderer(const std::vector<Layer>& layers);

// The layers drawn into a square target of `sampleCount` samples per pixel (resolved when more than one), read
// back as an image.
QImage renderLayers(const std::vector<Layer>& layers, int size, int sampleCount);

std::shared_ptr<platform::gpu::Texture> textureFromImage(const QImage& image);
std::shared_ptr<platform::gpu::Texture> maskTexture(const QImage& grayscale);

} // namespace metal_globals_test
