#pragma once

#include <platform/geometry/EdgeInsets.hpp>
#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Device.hpp>

#include <memory>

namespace metal_globals {

// The two vertex buffers of one textured quad cut to a crop box (unit coordinates from the top-left corner:
// top and left the near edges, bottom and right the far ones; (0, 0, 1, 1) is the whole image). Six float4
// positions (96 bytes) and six float2 texture coordinates (48 bytes), two triangles.
//
// In clip space (y up) the crop box keeps its place in the image: its top edge lies at y = 1 - 2 top and its
// bottom edge at y = 1 - 2 bottom, so an uncropped layer covers -1...1 and a cropped one shows the cropped part
// where it was in the whole image.
class MetalQuadBuffers {
public:
    // Nothing when the device cannot make a buffer.
    static std::shared_ptr<MetalQuadBuffers> create(
        platform::gpu::Device& device, const platform::geometry::EdgeInsets& insets);

    [[nodiscard]] const platform::geometry::EdgeInsets& insets() const { return insets_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Buffer>& vertexBuffer() const { return vertexBuffer_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Buffer>& textureCoordBuffer() const
    {
        return textureCoordBuffer_;
    }

    MetalQuadBuffers(platform::geometry::EdgeInsets insets, std::shared_ptr<platform::gpu::Buffer> vertexBuffer,
        std::shared_ptr<platform::gpu::Buffer> textureCoordBuffer);

private:
    platform::geometry::EdgeInsets insets_;
    std::shared_ptr<platform::gpu::Buffer> vertexBuffer_;
    std::shared_ptr<platform::gpu::Buffer> textureCoordBuffer_;
};

} // namespace metal_globals
