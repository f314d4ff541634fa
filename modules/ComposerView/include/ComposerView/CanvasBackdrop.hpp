#pragma once

#include <MetalGlobals/GpuLayouts.hpp>

#include <platform/gpu/Buffer.hpp>

#include <QRectF>
#include <QTransform>

#include <array>
#include <memory>
#include <vector>

namespace metal_globals {
class RenderableMTKView;
}

namespace composer_view {

// The canvas rectangle filled with opaque black under the composition, and the ring of translucent black that
// shades the view around it: three GPU buffers made once and rewritten in place.
class CanvasBackdrop {
public:
    static constexpr std::uint32_t canvasColor = 0xFF000000;
    static constexpr std::uint32_t shadeColor = 0x66000000;
    static constexpr std::array<std::uint16_t, 10> shadeIndices { 0, 4, 1, 5, 2, 6, 3, 7, 0, 4 };

    CanvasBackdrop();

    // Writes the canvas frame under the transform (canvas to clip space) and installs the two blocks on the view;
    // clears them when a buffer is missing.
    void install(metal_globals::RenderableMTKView& view, const QRectF& canvasFrame, const QTransform& transform);

    [[nodiscard]] std::vector<metal_globals::Vertex> canvasVertices() const;
    [[nodiscard]] std::vector<metal_globals::Vertex> shadeVertices() const;

private:
    std::shared_ptr<platform::gpu::Buffer> canvasVertexBuffer_;
    std::shared_ptr<platform::gpu::Buffer> shadeVertexBuffer_;
    std::shared_ptr<platform::gpu::Buffer> shadeIndexBuffer_;
};

} // namespace composer_view
