#include "Worker/TextMesh.hpp"

#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/text/Fonts.hpp>
#include <platform/text/TextLayout.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace worker {

std::string describe(TextMeshError error)
{
    switch (error) {
    case TextMeshError::incorrectBufferLength:
        return "incorrectBufferLength: a mesh buffer does not fit the glyphs";
    }
    return "unknown text mesh error";
}

platform::text::ParagraphAlignment paragraphAlignment(model::TextAlignment alignment)
{
    switch (alignment) {
    case model::TextAlignment::left:
        return platform::text::ParagraphAlignment::left;
    case model::TextAlignment::right:
        return platform::text::ParagraphAlignment::right;
    case model::TextAlignment::center:
        return platform::text::ParagraphAlignment::center;
    case model::TextAlignment::justified:
        return platform::text::ParagraphAlignment::justified;
    case model::TextAlignment::natural:
        return platform::text::ParagraphAlignment::natural;
    }
    return platform::text::ParagraphAlignment::natural;
}

namespace {

using metal_globals::MTVertex;
static_assert(sizeof(MTVertex) == 24);

template <typename Index>
void writeQuads(std::vector<std::byte>& vertexBytes, std::vector<std::byte>& indexBytes,
    const std::vector<GlyphPlacement>& glyphs, const model::FontAtlas& fontAtlas)
{
    std::size_t quads = 0;
    for (const GlyphPlacement& placement : glyphs) {
        const auto entry = fontAtlas.glyphDescriptorMap.find(placement.glyph);
        if (entry == fontAtlas.glyphDescriptorMap.end()) {
            continue;
        }
        const auto& r = placement.rect;
        const auto left = static_cast<float>(r.left());
        const auto right = static_cast<float>(r.right());
        const auto top = static_cast<float>(r.top());
        const auto bottom = static_cast<float>(r.bottom());
        const auto uL = static_cast<float>(entry->second.topLeftTexCoord.x());
        const auto vT = static_cast<float>(entry->second.topLeftTexCoord.y());
        const auto uR = static_cast<float>(entry->second.bottomRightTexCoord.x());
        const auto vB = static_cast<float>(entry->second.bottomRightTexCoord.y());
        const std::array<MTVertex, 4> vertices { MTVertex { { left, bottom, 0, 1 }, { uL, vB } },
            MTVertex { { left, top, 0, 1 }, { uL, vT } }, MTVertex { { right, top, 0, 1 }, { uR, vT } },
            MTVertex { { right, bottom, 0, 1 }, { uR, vB } } };
        std::memcpy(vertexBytes.data() + quads * sizeof vertices, vertices.data(), sizeof vertices);
        const auto b = static_cast<Index>(4 * quads);
        const std::array<Index, 6> indices { b, static_cast<Index>(b + 1), static_cast<Index>(b + 2),
            static_cast<Index>(b + 2), static_cast<Index>(b + 3), b };
        std::memcpy(indexBytes.data() + quads * sizeof indices, indices.data(), sizeof indices);
        ++quads;
    }
}

} // namespace

namespace {

bool sameFace(const QRawFont& a, const QRawFont& b)
{
    return a.familyName() == b.familyName() && a.styleName() == b.styleName();
}

// The font that draws a run's glyphs: the run's own face at the text's size.
QFont fontOf(const QRawFont& face, const QFont& textFont)
{
    QFont font(textFont);
    font.setFamilies({ face.familyName() });
    font.setStyleName(face.styleName());
    font.setWeight(static_cast<QFont::Weight>(face.weight()));
    font.setStyle(face.style());
    return font;
}

// The text's glyphs by face, the text font's own face first (present even when it sets no glyph).
std::vector<std::pair<QRawFont, std::vector<GlyphPlacement>>> glyphsByFace(const QString& text, const QFont& font,
    model::TextAlignment alignment, const QRectF& rect)
{
    std::vector<std::pair<QRawFont, std::vector<GlyphPlacement>>> faces { { platform::text::rawFont(font), {} } };
    for (const auto& line : platform::text::layoutText(text, font, paragraphAlignment(alignment), rect)) {
        for (const auto& run : line.runs) {
            auto face = std::find_if(
                faces.begin(), faces.end(), [&](const auto& entry) { return sameFace(entry.first, run.font); });
            if (face == faces.end()) {
                face = faces.insert(faces.end(), { run.font, {} });
            }
            for (const auto& glyph : run.glyphs) {
                face->second.push_back({ glyph.glyph, glyph.imageBounds });
            }
        }
    }
    return faces;
}

} // namespace

std::vector<GlyphPlacement> TextMesh::layoutGlyphs(const QString& text, const QFont& font,
    model::TextAlignment alignment, const QRectF& rect)
{
    return std::move(glyphsByFace(text, font, alignment, rect).front().second);
}

std::vector<FallbackGlyphs> TextMesh::layoutFallbackGlyphs(const QString& text, const QFont& font,
    model::TextAlignment alignment, const QRectF& rect)
{
    auto faces = glyphsByFace(text, font, alignment, rect);
    std::vector<FallbackGlyphs> fallbacks;
    for (auto face = std::next(faces.begin()); face != faces.end(); ++face) {
        fallbacks.push_back({ fontOf(face->first, font), std::move(face->second) });
    }
    return fallbacks;
}

platform::gpu::IndexType TextMesh::indexTypeFor(std::size_t placementCount)
{
    return placementCount > largestShortIndexedQuadCount ? platform::gpu::IndexType::uint32
                                                         : platform::gpu::IndexType::uint16;
}

std::size_t TextMesh::indexBytesPerGlyph(platform::gpu::IndexType indexType)
{
    return indexType == platform::gpu::IndexType::uint32 ? 24 : 12;
}

void TextMesh::fill(platform::gpu::Buffer& vertexBuffer, platform::gpu::Buffer& indexBuffer,
    const std::vector<GlyphPlacement>& glyphs, const model::FontAtlas& fontAtlas)
{
    const std::size_t count = glyphs.size();
    const platform::gpu::IndexType indexType = indexTypeFor(count);
    if (vertexBuffer.length() != vertexBytesPerGlyph * count
        || indexBuffer.length() != indexBytesPerGlyph(indexType) * count) {
        throw TextMeshException(TextMeshError::incorrectBufferLength);
    }
    // Bytes after the last written quad keep what the buffers held.
    std::vector<std::byte> vertexBytes(vertexBuffer.contents(), vertexBuffer.contents() + vertexBuffer.length());
    std::vector<std::byte> indexBytes(indexBuffer.contents(), indexBuffer.contents() + indexBuffer.length());
    if (indexType == platform::gpu::IndexType::uint32) {
        writeQuads<std::uint32_t>(vertexBytes, indexBytes, glyphs, fontAtlas);
    } else {
        writeQuads<std::uint16_t>(vertexBytes, indexBytes, glyphs, fontAtlas);
    }
    if (count > 0) {
        vertexBuffer.write(0, vertexBytes.data(), vertexBytes.size());
        indexBuffer.write(0, indexBytes.data(), indexBytes.size());
    }
}

std::optional<TextMesh> TextMesh::make(const QString& text, const QFont& font, const model::FontAtlas& fontAtlas,
    model::TextAlignment alignment, const QRectF& rect)
{
    return make(layoutGlyphs(text, font, alignment, rect), fontAtlas);
}

std::optional<TextMesh> TextMesh::make(const std::vector<GlyphPlacement>& glyphs, const model::FontAtlas& fontAtlas)
{
    if (glyphs.empty()) {
        return std::nullopt;
    }
    TextMesh mesh;
    mesh.indexType = indexTypeFor(glyphs.size());
    const auto& device = metal_globals::MetalGlobals::shared().device();
    mesh.vertexBuffer = device->makeBuffer(vertexBytesPerGlyph * glyphs.size());
    mesh.indexBuffer = device->makeBuffer(indexBytesPerGlyph(mesh.indexType) * glyphs.size());
    if (!mesh.vertexBuffer || !mesh.indexBuffer) {
        return std::nullopt;
    }
    try {
        fill(*mesh.vertexBuffer, *mesh.indexBuffer, glyphs, fontAtlas);
    } catch (const TextMeshException&) {
        return std::nullopt;
    }
    return mesh;
}

int TextMesh::indexCount() const
{
    if (!indexBuffer) {
        return 0;
    }
    const std::size_t indexSize = indexType == platform::gpu::IndexType::uint32 ? 4 : 2;
    return static_cast<int>(indexBuffer->length() / indexSize);
}

} // namespace worker
