#include "FontAtlas/FontAtlasBuilder.hpp"
#include "FontAtlas/FontAtlasError.hpp"
#include "GlyphPacking.hpp"
#include "SignedDistanceField.hpp"

#include <platform/async/Queue.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/text/Fonts.hpp>
#include <platform/text/GreyRasterizer.hpp>
#include <platform/text/TextError.hpp>

#include <cmath>

namespace font_atlas {

namespace {

constexpr std::size_t tilePixels = std::size_t { tileSide } * tileSide;
constexpr std::size_t textureTilePixels = std::size_t { textureTileSide } * textureTileSide;

struct PlacedGlyph {
    std::uint16_t glyph;
    GlyphLocator locator;
};

// Tile locators back from the texture coordinates; a glyph's tile is decided by its top-left corner.
std::vector<std::vector<PlacedGlyph>> glyphsByTile(const model::FontAtlas& atlas, int columns, int rows)
{
    std::vector<std::vector<PlacedGlyph>> tiles(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const double fullWidth = 2.0 * static_cast<double>(atlas.textureWidth);
    const double fullHeight = 2.0 * static_cast<double>(atlas.textureHeight);
    for (const auto& [glyph, descriptor] : atlas.glyphDescriptorMap) {
        const QPointF topLeft(descriptor.topLeftTexCoord.x() * fullWidth, descriptor.topLeftTexCoord.y() * fullHeight);
        const QPointF bottomRight(
            descriptor.bottomRightTexCoord.x() * fullWidth, descriptor.bottomRightTexCoord.y() * fullHeight);
        if (!std::isfinite(topLeft.x()) || !std::isfinite(topLeft.y()) || !std::isfinite(bottomRight.x())
            || !std::isfinite(bottomRight.y())) {
            continue;
        }
        const double column = std::floor(topLeft.x() / tileSide);
        const double row = std::floor(topLeft.y() / tileSide);
        if (column < 0 || row < 0 || column >= columns || row >= rows) {
            continue;
        }
        const QPointF origin(column * tileSide, row * tileSide);
        const auto tileIndex = static_cast<int>(row) * columns + static_cast<int>(column);
        tiles[static_cast<std::size_t>(tileIndex)].push_back(
            { glyph, GlyphLocator { tileIndex, topLeft - origin, bottomRight - origin } });
    }
    return tiles;
}

struct Grid {
    int columns = 0;
    int rows = 0;
};

Grid atlasGrid(const model::FontAtlas& atlas)
{
    using Bounds = model::FontAtlas;
    // Damaged stored atlases only: huge sides would not fit in memory, huge font sizes crash the rasteriser.
    if (atlas.textureWidth <= 0 || atlas.textureHeight <= 0 || atlas.textureWidth > Bounds::largestTextureSide
        || atlas.textureHeight > Bounds::largestTextureSide || !(atlas.fontSize <= Bounds::largestFontSize)) {
        return {};
    }
    return { static_cast<int>(atlas.textureWidth / textureTileSide),
        static_cast<int>(atlas.textureHeight / textureTileSide) };
}

} // namespace

std::vector<std::uint8_t> renderAtlasBytes(const model::FontAtlas& atlas, const QFont& fontDescriptor)
{
    const auto [columns, rows] = atlasGrid(atlas);
    const auto textureWidth = static_cast<std::size_t>(columns) * textureTileSide;
    std::vector<std::uint8_t> texture(textureWidth * static_cast<std::size_t>(rows) * textureTileSide);
    if (texture.empty()) {
        return texture;
    }
    std::optional<platform::text::GreyRasterizer> bitmap;
    try {
        bitmap.emplace(tileSide, tileSide);
    } catch (const platform::text::TextException& error) {
        throw FontAtlasException(FontAtlasError::nilBitmap, error.what());
    }
    std::vector<float> distances(tilePixels);
    std::vector<Int16Point> nearest(tilePixels);
    std::vector<float> halved(textureTilePixels);

    const QRawFont font = platform::text::rawFont(platform::text::fontAtSize(fontDescriptor, atlas.fontSize));
    const auto margin = static_cast<float>(atlas.margin);
    const auto tiles = glyphsByTile(atlas, columns, rows);
    for (std::size_t tile = 0; tile < tiles.size(); ++tile) {
        bitmap->clear();
        for (const auto& placed : tiles[tile]) {
            const QRectF ink = platform::text::glyphInkBounds(font, placed.glyph);
            if (ink.isEmpty()) {
                continue;
            }
            // The glyph's ink box onto the locator's box, upright; glyphs without an outline from their images.
            const QPointF shift = placed.locator.topLeftTileCoord - ink.topLeft();
            const QPainterPath outline = platform::text::glyphOutline(font, placed.glyph);
            if (outline.isEmpty()) {
                const platform::text::GlyphImage drawn = platform::text::glyphImage(font, placed.glyph);
                bitmap->fill(drawn.image, drawn.topLeft + shift);
            } else {
                bitmap->fill(outline, QTransform::fromTranslate(shift.x(), shift.y()));
            }
        }
        computeSignedDistanceField(bitmap->bytes(), tileSide, tileSide, distances, nearest);
        halveField(distances, tileSide, tileSide, halved);
        const std::size_t originX = (tile % static_cast<std::size_t>(columns)) * textureTileSide;
        const std::size_t originY = (tile / static_cast<std::size_t>(columns)) * textureTileSide;
        for (std::size_t y = 0; y < textureTileSide; ++y) {
            std::uint8_t* row = texture.data() + (originY + y) * textureWidth + originX;
            const float* values = halved.data() + y * textureTileSide;
            for (std::size_t x = 0; x < textureTileSide; ++x) {
                row[x] = distanceByte(values[x], margin);
            }
        }
    }
    return texture;
}

namespace {

QSize textureSize(const model::FontAtlas& atlas)
{
    const Grid grid = atlasGrid(atlas);
    return { grid.columns * textureTileSide, grid.rows * textureTileSide };
}

std::shared_ptr<platform::gpu::Texture> uploaded(QSize size, const std::vector<std::uint8_t>& bytes)
{
    platform::gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = platform::gpu::PixelFormat::r8Unorm;
    descriptor.width = size.width();
    descriptor.height = size.height();
    auto texture = platform::gpu::Device::systemDefault()->makeTexture(descriptor);
    if (texture) {
        texture->replaceRegion(bytes.data(), size.width());
    }
    return texture;
}

} // namespace

platform::async::Promise<std::shared_ptr<platform::gpu::Texture>> makeTexture(
    const model::FontAtlas& atlas, const QFont& fontDescriptor)
{
    using TexturePromise = platform::async::Promise<std::shared_ptr<platform::gpu::Texture>>;
    const QSize size = textureSize(atlas);
    if (size.isEmpty()) {
        return TexturePromise::rejected(FontAtlasException(FontAtlasError::nilTexture, "empty atlas"));
    }
    auto pending = platform::async::Promise<std::vector<std::uint8_t>>::pending();
    platform::async::globalQueue().async([atlas, fontDescriptor, resolver = pending.second] {
        try {
            resolver.fulfill(renderAtlasBytes(atlas, fontDescriptor));
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    });
    return pending.first.then([size](std::vector<std::uint8_t> bytes) -> TexturePromise {
        try {
            auto texture = uploaded(size, bytes);
            if (!texture) {
                return TexturePromise::rejected(FontAtlasException(FontAtlasError::nilTexture));
            }
            return TexturePromise::resolved(std::move(texture));
        } catch (const platform::gpu::GpuException& error) {
            return TexturePromise::rejected(FontAtlasException(FontAtlasError::nilTexture, error.what()));
        }
    });
}

std::shared_ptr<platform::gpu::Texture> uploadTexture(const model::FontAtlas& atlas, const std::vector<std::uint8_t>& bytes)
{
    const QSize size = textureSize(atlas);
    if (size.isEmpty() || bytes.size() != static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height())) {
        return nullptr;
    }
    return uploaded(size, bytes);
}

} // namespace font_atlas
