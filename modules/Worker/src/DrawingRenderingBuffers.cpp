#include "Worker/DrawingRenderingBuffers.hpp"

#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Device.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace worker {

platform::gpu::IndexType gpuIndexType(common::RenderingIndexType type)
{
    return type == common::RenderingIndexType::uint32 ? platform::gpu::IndexType::uint32
                                                        : platform::gpu::IndexType::uint16;
}

std::shared_ptr<platform::gpu::Buffer> makeGeometryBuffer(const std::optional<QByteArray>& bytes)
{
    if (!bytes || bytes->isEmpty()) {
        return nullptr;
    }
    return metal_globals::MetalGlobals::shared().device()->makeBuffer(
        bytes->constData(), static_cast<std::size_t>(bytes->size()));
}

QByteArray straightColourVertices(const QByteArray& premultipliedVertices)
{
    QByteArray vertices = premultipliedVertices;
    constexpr qsizetype recordSize = core_data_model::DrawingRenderingData::bytesPerVertex;
    auto* bytes = reinterpret_cast<std::uint8_t*>(vertices.data());
    for (qsizetype record = 0; record + recordSize <= vertices.size(); record += recordSize) {
        std::uint8_t* colour = bytes + record + 8;
        const int alpha = colour[3];
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (int channel = 0; channel < 3; ++channel) {
            colour[channel] = static_cast<std::uint8_t>(std::min(255, (colour[channel] * 255 + alpha / 2) / alpha));
        }
    }
    return vertices;
}

std::shared_ptr<platform::gpu::Buffer> makeDrawingVertexBuffer(const std::optional<QByteArray>& vertexData)
{
    if (!vertexData) {
        return nullptr;
    }
    return makeGeometryBuffer(straightColourVertices(*vertexData));
}

std::shared_ptr<metal_globals::MetalRenderer> makeDrawingRenderer(
    const std::shared_ptr<const DrawingRenderingBuffersProvider>& provider, const QTransform& transform,
    float opacity)
{
    if (!(opacity > 0)) {
        return nullptr;
    }
    const metal_globals::Uniforms uniforms(transform, opacity);
    auto uniformBuffer = metal_globals::MetalGlobals::shared().device()->makeBuffer(&uniforms, sizeof uniforms);
    if (!uniformBuffer) {
        return nullptr;
    }
    std::weak_ptr<const DrawingRenderingBuffersProvider> weakProvider = provider;
    return std::make_shared<metal_globals::MetalRenderer>(
        [weakProvider, uniformBuffer](platform::gpu::RenderCommandEncoder& encoder) {
            const auto current = weakProvider.lock();
            if (!current || current->indexCount() < 1) {
                return;
            }
            const auto indices = current->indexBuffer();
            const auto vertices = current->vertexBuffer();
            if (!indices || !vertices) {
                return;
            }
            auto& globals = metal_globals::MetalGlobals::shared();
            encoder.setRenderPipelineState(*globals.plainPipelineState(encoder.sampleCount()));
            encoder.setVertexBuffer(*vertices, 0, 0);
            encoder.setVertexBuffer(*uniformBuffer, 0, 1);
            encoder.drawIndexedPrimitives(platform::gpu::PrimitiveType::triangle, current->indexCount(),
                current->indexType(), *indices, 0);
        });
}

DrawingRenderingBuffers::DrawingRenderingBuffers(const core_data_model::DrawingRenderingData& renderingData)
    : indexBuffer_(makeGeometryBuffer(renderingData.indexData))
    , indexCount_(static_cast<int>(
          std::min<std::int64_t>(renderingData.indexCount(), std::numeric_limits<int>::max())))
    , indexType_(gpuIndexType(renderingData.indexType))
    , vertexBuffer_(makeDrawingVertexBuffer(renderingData.vertexData))
{
}

} // namespace worker
