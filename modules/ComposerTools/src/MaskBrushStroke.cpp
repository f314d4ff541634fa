#include <ComposerTools/MaskBrushStroke.hpp>

#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <QPainter>

#include <stdexcept>
#include <string>

namespace composer_tools {

namespace {

// The unit quad onto the d × d square about `centre` (pixels, rows growing downward) in the clip space of a W × H
// target, upright, so that the stamp lands texel for texel as it was drawn.
QTransform stampTransform(QPointF centre, int diameter, int width, int height)
{
    const double w = width;
    const double h = height;
    return QTransform(diameter / w, 0, 0, diameter / h, 2 * centre.x() / w - 1, 1 - 2 * centre.y() / h);
}

bool drawStamps(const MaskToolBrushScratchState& stroke, const std::vector<QPointF>& centres)
{
    using metal_globals::MetalGlobals;
    MetalGlobals& globals = MetalGlobals::shared();
    const auto stampTexture = stroke.stampBuffer->texture();
    if (!stampTexture) {
        return false;
    }
    try {
        const auto commandBuffer = globals.commandQueue()->makeCommandBuffer();
        if (!commandBuffer) {
            return false;
        }
        platform::gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = stroke.workTarget->texture();
        pass.colorAttachment.loadAction = platform::gpu::LoadAction::load;
        pass.colorAttachment.storeAction = platform::gpu::StoreAction::store;
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        if (!encoder) {
            return false;
        }
        const int diameter = stroke.stampBuffer->intSize().width;
        const int width = encoder->targetWidth();
        const int height = encoder->targetHeight();
        const auto& quad = *globals.defaultQuadBuffers();
        encoder->setRenderPipelineState(*globals.texturePipelineState8());
        encoder->setVertexBuffer(*quad.vertexBuffer(), 0, 0);
        encoder->setVertexBuffer(*quad.textureCoordBuffer(), 0, 1);
        encoder->setFragmentTexture(stampTexture.get(), 0);
        encoder->setFragmentSamplerState(*globals.textureSamplerState(false), 0);
        encoder->setFragmentBuffer(*stroke.fragmentUniformsBuffer, 0, 0);
        // Pooled matrices stay on loan until the pass has been waited for.
        std::vector<std::shared_ptr<metal_globals::RecyclableBuffer>> matrices;
        matrices.reserve(centres.size());
        for (const QPointF& centre : centres) {
            auto matrix = globals.vertexUniformsBufferCache()->nextBuffer();
            if (!matrix) {
                break;
            }
            matrix->buffer()->write(
                metal_globals::TextureVertexUniforms(stampTransform(centre, diameter, width, height)));
            encoder->setVertexBuffer(*matrix->buffer(), 0, 2);
            encoder->drawPrimitives(platform::gpu::PrimitiveType::triangle, 0, 6);
            matrices.push_back(std::move(matrix));
        }
        encoder->endEncoding();
        encoder.reset();
        stroke.workTarget->encodeReadback(*commandBuffer);
        commandBuffer->commit();
        // The combine that follows reads "WORK" on the CPU.
        commandBuffer->waitUntilCompleted();
        return true;
    } catch (const platform::gpu::GpuException&) {
        return false;
    }
}

} // namespace

std::optional<MaskToolBrushScratchState> MaskToolBrushScratchState::make(
    std::shared_ptr<model::MaskToolMaskBuffer> work, const MaskBrushMetrics& metrics, QPointF start)
{
    if (!work) {
        return std::nullopt;
    }
    MaskToolBrushScratchState stroke;
    const QSizeF stampSize(metrics.diameter, metrics.diameter);
    stroke.stampBuffer = std::make_shared<model::MaskToolMaskBuffer>(QStringLiteral("STAMP"), stampSize, false);
    stroke.stampBuffer->clear();
    stroke.stampBuffer->draw([&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(QPointF(0, 0), stampSize));
    });
    try {
        stroke.fragmentUniformsBuffer = metal_globals::MetalGlobals::shared().device()->makeBuffer(
            sizeof(metal_globals::TextureFragmentUniforms));
    } catch (const platform::gpu::GpuException&) {
        return std::nullopt;
    }
    if (!stroke.fragmentUniformsBuffer) {
        return std::nullopt;
    }
    stroke.fragmentUniformsBuffer->write(metal_globals::TextureFragmentUniforms(metrics.stampOpacity));
    work->clear();
    stroke.workTarget = work->makeRenderTargetTexture();
    if (!stroke.workTarget || !stroke.workTarget->texture()) {
        return std::nullopt;
    }
    // A render target starts with undefined texels; the stamps load what "WORK" holds.
    stroke.workTarget->upload();
    stroke.workMaskBuffer = std::move(work);
    stroke.brushStep = metrics.brushStep;
    stroke.path.currPoint = start;
    return stroke;
}

void MaskToolBrushScratchState::stamping(QPointF to)
{
    MaskBrushPath next = path;
    const std::vector<QPointF> centres = next.stamping(to, brushStep);
    if (!centres.empty() && !drawStamps(*this, centres)) {
        path.currPoint = to;
        return;
    }
    path = next;
}

bool combineBrushStroke(model::MaskToolType toolType, const MaskBuffers& buffers)
{
    switch (toolType) {
    case model::MaskToolType::erase:
        return buffers.curr.combine(buffers.prev, buffers.work);
    case model::MaskToolType::paint:
        return buffers.curr.subtract(buffers.work, buffers.prev);
    default:
        throw std::logic_error("ILLEGAL MASK TOOL TYPE: " + std::to_string(static_cast<int>(toolType)));
    }
}

} // namespace composer_tools
