#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace font_atlas {

enum class FontAtlasError {
    // No font size from the starting size down to 1 packs the glyphs.
    glyphPackingFailed,
    // A padded glyph is larger than a tile at the size tried.
    glyphTooBig,
    // The device made no texture for the atlas.
    nilTexture,
    // The grey bitmap that glyphs are drawn into could not be made.
    nilBitmap,
};

std::string describe(FontAtlasError error);

using FontAtlasException = platform::errors::CodedException<FontAtlasError>;

} // namespace font_atlas
