#pragma once

#include <CoreDataModel/DrawingData.hpp>
#include <MetalGlobals/MetalRenderer.hpp>

#include <platform/gpu/RenderCommandEncoder.hpp>

#include <QTransform>

#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace worker {

// Anything that holds the tessellated geometry of one drawing.
class DrawingRenderingBuffersProvider {
public:
    virtual ~DrawingRenderingBuffersProvider() = default;
    [[nodiscard]] virtual std::shared_ptr<platform::gpu::Buffer> indexBuffer() const = 0;
    [[nodiscard]] virtual int indexCount() const = 0;
    [[nodiscard]] virtual platform::gpu::IndexType indexType() const = 0;
    [[nodiscard]] virtual std::shared_ptr<platform::gpu::Buffer> vertexBuffer() const = 0;
};

// A renderer that draws the provider's geometry with the transform and opacity, or none when the opacity is not
// above 0. The draw step holds the provider weakly and reads its buffers when the frame is encoded, so a provider
// that reloads is drawn with its new geometry; it draws nothing while the provider is gone or has no geometry.
std::shared_ptr<metal_globals::MetalRenderer> makeDrawingRenderer(
    const std::shared_ptr<const DrawingRenderingBuffersProvider>& provider, const QTransform& transform,
    float opacity);

// The GPU index type of stored geometry.
platform::gpu::IndexType gpuIndexType(common::RenderingIndexType type);

// Buffers made once from one drawing's stored geometry; missing or empty data gives no buffer.
class DrawingRenderingBuffers final : public DrawingRenderingBuffersProvider {
public:
    explicit DrawingRenderingBuffers(const core_data_model::DrawingRenderingData& renderingData);

    [[nodiscard]] std::shared_ptr<platform::gpu::Buffer> indexBuffer() const override { return indexBuffer_; }
    [[nodiscard]] int indexCount() const override { return indexCount_; }
    [[nodiscard]] platform::gpu::IndexType indexType() const override { return indexType_; }
    [[nodiscard]] std::shared_ptr<platform::gpu::Buffer> vertexBuffer() const override { return vertexBuffer_; }

private:
    std::shared_ptr<platform::gpu::Buffer> indexBuffer_;
    int indexCount_;
    platform::gpu::IndexType indexType_;
    std::shared_ptr<platform::gpu::Buffer> vertexBuffer_;
};

// A GPU buffer holding a copy of the bytes; none for absent or empty bytes or when the device refuses.
std::shared_ptr<platform::gpu::Buffer> makeGeometryBuffer(const std::optional<QByteArray>& bytes);

// Drawing vertex records (x, y, then red, green, blue and alpha bytes premultiplied by alpha) with their colours
// made straight, as the plain pipeline takes them (it premultiplies itself). A trailing partial record is kept.
[[nodiscard]] QByteArray straightColourVertices(const QByteArray& premultipliedVertices);
// The GPU buffer of drawing vertex records, their colours made straight; none as makeGeometryBuffer.
std::shared_ptr<platform::gpu::Buffer> makeDrawingVertexBuffer(const std::optional<QByteArray>& vertexData);

} // namespace worker
