#include "FontAtlas/FontAtlasError.hpp"

namespace font_atlas {

std::string describe(FontAtlasError error)
{
    switch (error) {
    case FontAtlasError::glyphPackingFailed:
        return "glyphPackingFailed: no font size packs the glyphs";
    case FontAtlasError::glyphTooBig:
        return "glyphTooBig: a padded glyph is larger than a tile";
    case FontAtlasError::nilTexture:
        return "nilTexture: the device made no atlas texture";
    case FontAtlasError::nilBitmap:
        return "nilBitmap: the glyph bitmap could not be made";
    }
    return "unknown font atlas error";
}

} // namespace font_atlas
