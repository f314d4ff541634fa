#include "MetalGlobals/TexturedQuadDraw.hpp"

#include "MetalGlobals/GpuLayouts.hpp"
#include "MetalGlobals/MetalGlobals.hpp"
#include "MetalGlobals/MetalQuadBuffers.hpp"

#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/Texture.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace metal_globals {
namespace {

using platform::gpu::ScissorRect;

ScissorRect intersection(const ScissorRect& a, const ScissorRect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

} // namespace

std::shared_ptr<TexturedQuadDraw> TexturedQuadDraw::prepare(TexturedQuad quad)
{
    MetalGlobals& globals = MetalGlobals::shared();
    auto vertexUniforms = globals.vertexUniformsBufferCache()->nextBuffer();
    auto fragmentUniforms = globals.fragmentUniformsBufferCache()->nextBuffer();
    if (!vertexUniforms || !fragmentUniforms) {
        return nullptr;
    }
    if (!quad.quadBuffers) {
        quad.quadBuffers = globals.defaultQuadBuffers();
    }
    const bool chroma = quad.chromaFilter && quad.chromaFilter->enabled();
    vertexUniforms->buffer()->write(TextureVertexUniforms(quad.transform));
    if (chroma) {
        fragmentUniforms->buffer()->write(TextureFragmentUniformsC(quad.opacity, quad.chromaFilter));
    } else {
        fragmentUniforms->buffer()->write(TextureFragmentUniforms(quad.opacity));
    }
    return std::make_shared<TexturedQuadDraw>(
        std::move(quad), std::vector { std::move(vertexUniforms), std::move(fragmentUniforms) }, chroma);
}

TexturedQuadDraw::TexturedQuadDraw(
    TexturedQuad quad, std::vector<std::shared_ptr<RecyclableBuffer>> buffers, bool chroma)
    : quad_(std::move(quad))
    , buffers_(std::move(buffers))
    , chroma_(chroma)
{
}

ScissorRect TexturedQuadDraw::boundsOnTarget(
    const MetalQuadBuffers& quadBuffers, const QTransform& transform, int width, int height)
{
    const auto& insets = quadBuffers.insets();
    const double left = 2 * insets.left - 1;
    const double right = 2 * insets.right - 1;
    const double top = 1 - 2 * insets.top;
    const double bottom = 1 - 2 * insets.bottom;
    const std::array corners { transform.map(QPointF(left, top)), transform.map(QPointF(right, top)),
        transform.map(QPointF(left, bottom)), transform.map(QPointF(right, bottom)) };
    double minX = corners[0].x();
    double maxX = minX;
    double minY = corners[0].y();
    double maxY = minY;
    for (const QPointF& corner : corners) {
        if (!std::isfinite(corner.x()) || !std::isfinite(corner.y())) {
            return { 0, 0, width, height };
        }
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    // Clip space to pixels with row 0 at the top (the same for texture and window targets).
    const auto toColumn = [&](double x) { return (x + 1) / 2 * width; };
    const auto toRow = [&](double y) { return (1 - y) / 2 * height; };
    const double firstColumn = std::clamp(std::floor(toColumn(minX)) - 1, 0.0, static_cast<double>(width));
    const double endColumn = std::clamp(std::ceil(toColumn(maxX)) + 1, 0.0, static_cast<double>(width));
    const double firstRow = std::clamp(std::floor(toRow(maxY)) - 1, 0.0, static_cast<double>(height));
    const double endRow = std::clamp(std::ceil(toRow(minY)) + 1, 0.0, static_cast<double>(height));
    return { static_cast<int>(firstColumn), static_cast<int>(firstRow), static_cast<int>(endColumn - firstColumn),
        static_cast<int>(endRow - firstRow) };
}

bool TexturedQuadDraw::coversTarget(const MetalQuadBuffers& quadBuffers, const QTransform& transform)
{
    bool invertible = false;
    const QTransform toQuad = transform.inverted(&invertible);
    if (!invertible) {
        return false;
    }
    const auto& insets = quadBuffers.insets();
    const double left = std::min(2 * insets.left - 1, 2 * insets.right - 1);
    const double right = std::max(2 * insets.left - 1, 2 * insets.right - 1);
    const double bottom = std::min(1 - 2 * insets.top, 1 - 2 * insets.bottom);
    const double top = std::max(1 - 2 * insets.top, 1 - 2 * insets.bottom);
    for (const QPointF corner : { QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1) }) {
        const QPointF inQuad = toQuad.map(corner);
        if (!(inQuad.x() >= left && inQuad.x() <= right && inQuad.y() >= bottom && inQuad.y() <= top)) {
            return false;
        }
    }
    return true;
}

bool TexturedQuadDraw::mapsTexelsOntoPixels(const QTransform& transform, QSize textureSize, int width, int height)
{
    if (textureSize.isEmpty() || width <= 0 || height <= 0 || !transform.isAffine()) {
        return false;
    }
    // Texel coordinates to quad space (texture row 0 at the top), to clip space, to pixels (row 0 at the top).
    const auto toPixel = [&](double s, double t) {
        const QPointF clip
            = transform.map(QPointF(2 * s / textureSize.width() - 1, 1 - 2 * t / textureSize.height()));
        return QPointF((clip.x() + 1) / 2 * width, (1 - clip.y()) / 2 * height);
    };
    const QPointF origin = toPixel(0, 0);
    const QPointF across = toPixel(textureSize.width(), 0) - origin;
    const QPointF down = toPixel(0, textureSize.height()) - origin;
    // Filters weigh texels in steps of 1/256 at best: closer to a texel's centre than this, bilinear is nearest.
    constexpr double tolerance = 1.0 / 1024;
    const auto close = [](double value, double target) { return std::abs(value - target) <= tolerance; };
    const auto whole = [&](double value) { return close(value, std::round(value)); };
    return close(std::abs(across.x()), textureSize.width()) && close(across.y(), 0) && close(down.x(), 0)
        && close(std::abs(down.y()), textureSize.height()) && whole(origin.x()) && whole(origin.y());
}

void TexturedQuadDraw::encode(platform::gpu::RenderCommandEncoder& encoder) const
{
    const ScissorRect previous = encoder.scissorRect();
    const ScissorRect bounds = intersection(
        previous, boundsOnTarget(*quad_.quadBuffers, quad_.transform, encoder.targetWidth(), encoder.targetHeight()));
    if (bounds.width <= 0 || bounds.height <= 0) {
        return;
    }
    const MetalGlobals& globals = MetalGlobals::shared();
    const bool replacing = encoder.isTransparentAndUntouched();
    const ScissorRect wholeTarget { 0, 0, encoder.targetWidth(), encoder.targetHeight() };
    if (replacing && quad_.opaque && !chroma_ && !quad_.mask && !quad_.segmentation && quad_.opacity >= 1
        && previous == wholeTarget && coversTarget(*quad_.quadBuffers, quad_.transform)) {
        encoder.skipClearForOpaqueCover();
    }
    encoder.setScissorRect(bounds);
    encoder.setRenderPipelineState(*globals.texturePipelineState({ .multisampled = encoder.sampleCount() > 1,
        .chroma = chroma_,
        .mask = quad_.mask != nullptr,
        .segmentation = quad_.segmentation != nullptr,
        .replacing = replacing }));
    encoder.setVertexBuffer(*quad_.quadBuffers->vertexBuffer(), 0, 0);
    encoder.setVertexBuffer(*quad_.quadBuffers->textureCoordBuffer(), 0, 1);
    encoder.setVertexBuffer(*buffers_[0]->buffer(), 0, 2);
    encoder.setFragmentBuffer(*buffers_[1]->buffer(), 0, 0);
    encoder.setFragmentTexture(quad_.source.get(), 0);
    const bool pixelAligned = quad_.source
        && mapsTexelsOntoPixels(quad_.transform, QSize(quad_.source->width(), quad_.source->height()),
            encoder.targetWidth(), encoder.targetHeight());
    encoder.setFragmentSamplerState(*globals.textureSamplerState(pixelAligned), 0);
    encoder.setFragmentTexture(quad_.mask.get(), 1);
    encoder.setFragmentTexture(quad_.segmentation.get(), 2);
    encoder.drawPrimitives(platform::gpu::PrimitiveType::triangle, 0, 6);
    encoder.setScissorRect(previous);
}

std::shared_ptr<MetalRenderer> texturedQuadsRenderer(const std::vector<TexturedQuad>& quads)
{
    auto draws = std::make_shared<std::vector<std::shared_ptr<TexturedQuadDraw>>>();
    std::vector<std::shared_ptr<RecyclableBuffer>> buffers;
    for (const TexturedQuad& quad : quads) {
        if (auto draw = TexturedQuadDraw::prepare(quad)) {
            buffers.insert(buffers.end(), draw->uniformBuffers().begin(), draw->uniformBuffers().end());
            draws->push_back(std::move(draw));
        }
    }
    return std::make_shared<MetalRenderer>(
        [draws](platform::gpu::RenderCommandEncoder& encoder) {
            for (const auto& draw : *draws) {
                draw->encode(encoder);
            }
        },
        MetalRenderer::ComputeBlock {}, draws, std::move(buffers));
}

} // namespace metal_globals
