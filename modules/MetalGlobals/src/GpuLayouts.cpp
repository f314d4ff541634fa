#include "MetalGlobals/GpuLayouts.hpp"

namespace metal_globals {

Float4x4 matrixFromAffineTransform(const QTransform& transform)
{
    const auto a = static_cast<float>(transform.m11());
    const auto b = static_cast<float>(transform.m12());
    const auto c = static_cast<float>(transform.m21());
    const auto d = static_cast<float>(transform.m22());
    const auto tx = static_cast<float>(transform.dx());
    const auto ty = static_cast<float>(transform.dy());
    return { a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1 };
}

std::uint32_t Vertex::packColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8)
        | (static_cast<std::uint32_t>(blue) << 16) | (static_cast<std::uint32_t>(alpha) << 24);
}

std::uint32_t Vertex::packColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return packColor(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
        static_cast<std::uint8_t>(rgb.blue()), static_cast<std::uint8_t>(rgb.alpha()));
}

Uniforms::Uniforms(const QTransform& transform, float opacity)
    : render_matrix(matrixFromAffineTransform(transform))
    , opacity(opacity)
{
}

TextureVertexUniforms::TextureVertexUniforms(const QTransform& transform)
    : render_matrix(matrixFromAffineTransform(transform))
{
}

TextureFragmentUniforms::TextureFragmentUniforms(float opacity)
    : opacity(opacity)
{
}

TextureFragmentUniformsC::TextureFragmentUniformsC(
    float opacity, float maskCr, float maskCb, float threshold, float smoothing)
    : opacity(opacity)
    , maskCr(maskCr)
    , maskCb(maskCb)
    , threshold(threshold)
    , smoothing(smoothing)
{
}

TextureFragmentUniformsC::TextureFragmentUniformsC(
    float opacity, const std::optional<common::ChromaFilter>& chromaFilter)
    : opacity(opacity)
{
    if (chromaFilter && chromaFilter->enabled()) {
        maskCr = chromaFilter->maskCr();
        maskCb = chromaFilter->maskCb();
        threshold = chromaFilter->threshold();
        smoothing = chromaFilter->smoothing();
    }
}

MTUniforms::MTUniforms(const Float4x4& transform, const Float4& foregroundColor, float opacity)
    : transform(transform)
    , foregroundColor(foregroundColor)
    , opacity(opacity)
{
}

CombineMasksUniforms::CombineMasksUniforms(const QColor& seedColor, float sensitivity)
    : _sensitivity(sensitivity)
{
    if (seedColor.isValid()) {
        const QColor rgb = seedColor.toRgb();
        _seedColor = { static_cast<float>(rgb.redF()), static_cast<float>(rgb.greenF()),
            static_cast<float>(rgb.blueF()), static_cast<float>(rgb.alphaF()) };
    }
}

} // namespace metal_globals
