#pragma once

#include <Common/ChromaFilter.hpp>

#include <QColor>
#include <QTransform>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Byte layouts shared with the shaders (std140 uniform blocks and vertex attributes). Every size and offset is
// fixed; the static_asserts below keep them so.
namespace metal_globals {

using Float2 = std::array<float, 2>;
using Float4 = std::array<float, 4>;
using Float4x4 = std::array<float, 16>; // column by column, column 0 first
using Padding12 = std::array<std::uint8_t, 12>;

// The column-major matrix of an affine transform: columns (a, b, 0, 0), (c, d, 0, 0), (0, 0, 1, 0), (tx, ty, 0, 1).
Float4x4 matrixFromAffineTransform(const QTransform& transform);

// One corner of a coloured triangle of the plain pipeline. `rgba` holds straight (not premultiplied) colour, red
// in the lowest byte, alpha in the highest.
struct Vertex {
    float x = 0;
    float y = 0;
    std::uint32_t rgba = 0;

    static std::uint32_t packColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    static std::uint32_t packColor(const QColor& color);
};

// One corner of a glyph quad of the text pipeline; arrays of them are packed 24 bytes apart.
struct MTVertex {
    Float4 position {};
    Float2 texCoords {};
};

struct Uniforms {
    Float4x4 render_matrix {};
    float opacity = 0;
    Padding12 padding {};

    Uniforms(const QTransform& transform, float opacity);
};

struct TextureVertexUniforms {
    Float4x4 render_matrix {};

    explicit TextureVertexUniforms(const QTransform& transform);
};

struct TextureFragmentUniforms {
    float opacity = 0;
    Padding12 padding {};

    explicit TextureFragmentUniforms(float opacity);
};

struct TextureFragmentUniformsC {
    float opacity = 0;
    float maskCr = 0;
    float maskCb = 0;
    float threshold = 0;
    float smoothing = 0;
    Padding12 padding {};

    TextureFragmentUniformsC(float opacity, float maskCr, float maskCb, float threshold, float smoothing);
    // The key values of an enabled filter, zeros for an absent or disabled one.
    TextureFragmentUniformsC(float opacity, const std::optional<common::ChromaFilter>& chromaFilter);
};

struct MTUniforms {
    Float4x4 transform {};
    Float4 foregroundColor {};
    float opacity = 0;
    Padding12 padding {};

    MTUniforms(const Float4x4& transform, const Float4& foregroundColor, float opacity);
};

// `_sensitivity` is the largest RGB distance (0 to sqrt(3)) from the seed colour that the combine-masks kernel
// still counts as a match.
struct CombineMasksUniforms {
    Float4 _seedColor {};
    float _sensitivity = 0;
    Padding12 _padding {};

    CombineMasksUniforms(const QColor& seedColor, float sensitivity);
};

static_assert(sizeof(Vertex) == 12 && offsetof(Vertex, y) == 4 && offsetof(Vertex, rgba) == 8);
static_assert(sizeof(MTVertex) == 24 && offsetof(MTVertex, texCoords) == 16);
static_assert(sizeof(Uniforms) == 80 && offsetof(Uniforms, opacity) == 64 && offsetof(Uniforms, padding) == 68);
static_assert(sizeof(TextureVertexUniforms) == 64);
static_assert(sizeof(TextureFragmentUniforms) == 16 && offsetof(TextureFragmentUniforms, padding) == 4);
static_assert(sizeof(TextureFragmentUniformsC) == 32 && offsetof(TextureFragmentUniformsC, maskCr) == 4
    && offsetof(TextureFragmentUniformsC, maskCb) == 8 && offsetof(TextureFragmentUniformsC, threshold) == 12
    && offsetof(TextureFragmentUniformsC, smoothing) == 16 && offsetof(TextureFragmentUniformsC, padding) == 20);
static_assert(sizeof(MTUniforms) == 96 && offsetof(MTUniforms, foregroundColor) == 64
    && offsetof(MTUniforms, opacity) == 80 && offsetof(MTUniforms, padding) == 84);
static_assert(sizeof(CombineMasksUniforms) == 32 && offsetof(CombineMasksUniforms, _sensitivity) == 16
    && offsetof(CombineMasksUniforms, _padding) == 20);

} // namespace metal_globals
