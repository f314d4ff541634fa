#include <ComposerView/CanvasBackdrop.hpp>

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/gpu/RenderCommandEncoder.hpp>

#include <cstring>

namespace composer_view {

using metal_globals::MetalGlobals;
using metal_globals::Vertex;

namespace {

std::vector<Vertex> readVertices(const std::shared_ptr<platform::gpu::Buffer>& buffer)
{
    if (!buffer) {
        return {};
    }
    std::vector<Vertex> vertices(buffer->length() / sizeof(Vertex));
    std::memcpy(vertices.data(), buffer->contents(), vertices.size() * sizeof(Vertex));
    return vertices;
}

void writeCorners(platform::gpu::Buffer& buffer, std::size_t first, const std::array<QPointF, 4>& corners)
{
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float xy[2] = { static_cast<float>(corners[i].x()), static_cast<float>(corners[i].y()) };
        buffer.write((first + i) * sizeof(Vertex), xy, sizeof xy);
    }
}

} // namespace

CanvasBackdrop::CanvasBackdrop()
{
    const auto& device = MetalGlobals::shared().device();
    const std::vector<Vertex> canvas(4, Vertex { 0, 0, canvasColor });
    canvasVertexBuffer_ = device->makeBuffer(canvas.data(), canvas.size() * sizeof(Vertex));
    // The view's corners in clip space, then the canvas corners written later.
    const std::vector<Vertex> shade { { -1, 1, shadeColor }, { 1, 1, shadeColor }, { 1, -1, shadeColor },
        { -1, -1, shadeColor }, { 0, 0, shadeColor }, { 0, 0, shadeColor }, { 0, 0, shadeColor },
        { 0, 0, shadeColor } };
    shadeVertexBuffer_ = device->makeBuffer(shade.data(), shade.size() * sizeof(Vertex));
    shadeIndexBuffer_ = device->makeBuffer(shadeIndices.data(), sizeof shadeIndices);
}

void CanvasBackdrop::install(
    metal_globals::RenderableMTKView& view, const QRectF& canvasFrame, const QTransform& transform)
{
    if (!canvasVertexBuffer_ || !shadeVertexBuffer_ || !shadeIndexBuffer_) {
        view.canvasRenderBlock = nullptr;
        view.shadeRenderBlock = nullptr;
        return;
    }
    const QRectF mapped = transform.mapRect(canvasFrame);
    const double minX = mapped.left();
    const double maxX = mapped.right();
    const double minY = mapped.top();
    const double maxY = mapped.bottom();
    writeCorners(*canvasVertexBuffer_, 0,
        { QPointF(minX, minY), QPointF(minX, maxY), QPointF(maxX, maxY), QPointF(maxX, minY) });
    writeCorners(
        *shadeVertexBuffer_, 4, { QPointF(minX, maxY), QPointF(maxX, maxY), QPointF(maxX, minY), QPointF(minX, minY) });

    view.canvasRenderBlock = [buffer = canvasVertexBuffer_](platform::gpu::RenderCommandEncoder& encoder) {
        const MetalGlobals& globals = MetalGlobals::shared();
        encoder.setRenderPipelineState(*globals.plainPipelineState(encoder.sampleCount()));
        encoder.setVertexBuffer(*buffer, 0, 0);
        encoder.setVertexBuffer(*globals.identityUniformsBuffer(), 0, 1);
        encoder.drawIndexedPrimitives(platform::gpu::PrimitiveType::triangle, 6, platform::gpu::IndexType::uint16,
            *globals.rectangleFillIndexBuffer(), 0);
    };
    view.shadeRenderBlock
        = [vertices = shadeVertexBuffer_, indices = shadeIndexBuffer_](platform::gpu::RenderCommandEncoder& encoder) {
              const MetalGlobals& globals = MetalGlobals::shared();
              encoder.setRenderPipelineState(*globals.plainPipelineState(encoder.sampleCount()));
              encoder.setVertexBuffer(*vertices, 0, 0);
              encoder.setVertexBuffer(*globals.identityUniformsBuffer(), 0, 1);
              encoder.drawIndexedPrimitives(
                  platform::gpu::PrimitiveType::triangleStrip, 10, platform::gpu::IndexType::uint16, *indices, 0);
          };
}

std::vector<Vertex> CanvasBackdrop::canvasVertices() const
{
    return readVertices(canvasVertexBuffer_);
}

std::vector<Vertex> CanvasBackdrop::shadeVertices() const
{
    return readVertices(shadeVertexBuffer_);
}

} // namespace composer_view
