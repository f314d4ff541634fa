#pragma once

#include <Model/RenderContext.hpp>

#include <MetalGlobals/MetalRenderer.hpp>

#include <QSize>
#include <QSizeF>

#include <functional>
#include <memory>

namespace platform::gpu {
class Texture;
}

namespace worker {

// The picture of a textured layer, asked for when the frame is encoded (not when it is built), so that a
// texture arriving in between is drawn. Null: nothing to draw this frame.
struct LayerPicture {
    std::shared_ptr<platform::gpu::Texture> texture;
    std::shared_ptr<platform::gpu::Texture> segmentation;
};
using PictureAtDrawTime = std::function<LayerPicture()>;

// The renderer of a layer drawing one texture on its quad: the quad scaled to `size` (centred on the origin of
// the context's transform, y pointing down as on the canvas), faded, keyed and masked as the context says. The
// uniforms come from the shared pools now; the picture and the mask's texture are read at draw time. None when
// the opacity is not above 0, there is no quad, or the pools lend no buffer.
// The pixels a layer of `size` covers across and down on a `target`-sized view drawn with the context's
// transform (the lengths of its picture's top and left edges there).
[[nodiscard]] QSizeF shownPixelSize(const model::RenderContext& context, QSizeF size, QSize target);

[[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> texturedLayerRenderer(
    const model::RenderContext& context, QSizeF size, PictureAtDrawTime picture);

} // namespace worker
