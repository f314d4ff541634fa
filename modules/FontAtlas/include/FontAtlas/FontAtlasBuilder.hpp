#pragma once

#include <Model/FontAtlas.hpp>

#include <platform/async/Promise.hpp>

#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform::gpu {
class Texture;
}

namespace font_atlas {

// Side of a tile while glyphs are packed and drawn, in tile pixels (one point of the atlas font each), and in
// the finished texture, in texels.
inline constexpr int tileSide = 512;
inline constexpr int textureTileSide = 256;

// Lays out the glyphs of the text in the font: picks the largest font size that keeps the tile count of the
// first size that fits, packs the padded glyph boxes into tiles and arranges the tiles in a grid. No pixels are
// made. None when no size down to 1 packs. Runs on the caller's thread.
std::optional<model::FontAtlas> makeFontAtlas(const QFont& font, const QString& text);
// The same for glyphs named by their indexes in the font: the glyphs that a text takes from a fallback font.
std::optional<model::FontAtlas> makeFontAtlas(const QFont& font, const std::set<std::uint16_t>& glyphs);

// The atlas texture's bytes, one per texel, row 0 at the top (textureWidth x textureHeight): every tile drawn at
// 512 x 512, turned into a signed distance field and halved. `fontDescriptor` is the font the atlas was laid
// out with. Entries whose coordinates are not finite or name no cell of the grid are skipped; an atlas whose
// texture sides or font size exceed the bounds of model::FontAtlas gives no bytes. Throws
// FontAtlasException(nilBitmap) when the drawing bitmap cannot be made. Safe on any thread.
std::vector<std::uint8_t> renderAtlasBytes(const model::FontAtlas& atlas, const QFont& fontDescriptor);

// Renders the bytes on the global queue and uploads them into a one-channel texture on the main queue (GPU
// objects are made on the GUI thread). Rejected with FontAtlasException(nilTexture) when the device makes no
// texture (an empty atlas included) and with nilBitmap as above. The atlas and descriptor are copied.
platform::async::Promise<std::shared_ptr<platform::gpu::Texture>> makeTexture(
    const model::FontAtlas& atlas, const QFont& fontDescriptor);

// The one-channel texture of an atlas from its rendered bytes, made on the calling (GUI) thread; null for an empty
// atlas, bytes of another size, or when the device makes none. Throws GpuException when there is no device.
std::shared_ptr<platform::gpu::Texture> uploadTexture(const model::FontAtlas& atlas, const std::vector<std::uint8_t>& bytes);

} // namespace font_atlas
