#pragma once

#include <Model/FontAtlas.hpp>
#include <Model/TextElement.hpp>

#include <platform/errors/CodedException.hpp>
#include <platform/text/TextLayout.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>

#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gpu {
class Buffer;
}

namespace worker {

enum class TextMeshError {
    incorrectBufferLength,
};

std::string describe(TextMeshError error);

using TextMeshException = platform::errors::CodedException<TextMeshError>;

// The stored alignment as the text layout takes it.
platform::text::ParagraphAlignment paragraphAlignment(model::TextAlignment alignment);

// One laid-out glyph: its index in the text's font and its ink box on the layer.
struct GlyphPlacement {
    std::uint16_t glyph = 0;
    QRectF rect;
};

// The glyphs that a layout takes from a font other than the text's own (a fallback for characters the font
// lacks), with that font at the text's size.
struct FallbackGlyphs {
    QFont font;
    std::vector<GlyphPlacement> glyphs;
};

// The quads of a text layer, one per glyph drawn from the atlas: four 24-byte vertices (x, y, 0, 1, u, v as
// floats) and six indices each, in the layout rectangle's coordinates with y downwards.
struct TextMesh {
    // 16-bit indices reach 16,384 quads; longer texts take 32-bit indices.
    static constexpr std::size_t largestShortIndexedQuadCount = 16384;
    static constexpr std::size_t vertexBytesPerGlyph = 96;

    std::shared_ptr<platform::gpu::Buffer> vertexBuffer;
    std::shared_ptr<platform::gpu::Buffer> indexBuffer;
    platform::gpu::IndexType indexType = platform::gpu::IndexType::uint16;

    // None when nothing is laid out or a buffer cannot be made.
    static std::optional<TextMesh> make(const QString& text, const QFont& font, const model::FontAtlas& fontAtlas,
        model::TextAlignment alignment, const QRectF& rect);

    // The mesh of placements of one font's glyphs; none when there are none or a buffer cannot be made.
    static std::optional<TextMesh> make(const std::vector<GlyphPlacement>& glyphs, const model::FontAtlas& fontAtlas);

    // The glyphs of the text set in the font inside the rectangle: line by line, run by run, glyph by glyph.
    // Glyphs that the layout takes from a fallback font are left out: the atlas holds the font's glyphs only.
    static std::vector<GlyphPlacement> layoutGlyphs(const QString& text, const QFont& font,
        model::TextAlignment alignment, const QRectF& rect);
    // The glyphs left out there, by fallback font in the order the fonts first appear.
    static std::vector<FallbackGlyphs> layoutFallbackGlyphs(const QString& text, const QFont& font,
        model::TextAlignment alignment, const QRectF& rect);

    // The index width for a mesh of that many placements, and the bytes of one quad's indices.
    static platform::gpu::IndexType indexTypeFor(std::size_t placementCount);
    static std::size_t indexBytesPerGlyph(platform::gpu::IndexType indexType);

    // Writes the quads of the placements found in the atlas, packed from the start of both buffers; placements
    // without an atlas entry are skipped and the bytes after the last quad keep their content. Throws
    // incorrectBufferLength, writing nothing, unless the vertex buffer has 96 bytes and the index buffer 12
    // (16-bit) or 24 (32-bit) bytes per placement.
    static void fill(platform::gpu::Buffer& vertexBuffer, platform::gpu::Buffer& indexBuffer,
        const std::vector<GlyphPlacement>& glyphs, const model::FontAtlas& fontAtlas);

    // The number of indices the buffers hold room for.
    [[nodiscard]] int indexCount() const;
};

} // namespace worker
