#include <FennicImport/FennicConversionError.hpp>

namespace fennic_import {

std::string describe(FennicConversionError error)
{
    switch (error) {
    case FennicConversionError::downcastFailed:
        return "FennicConversionError.downcastFailed";
    case FennicConversionError::innerPathError:
        return "FennicConversionError.innerPathError";
    case FennicConversionError::nilCanvasClip:
        return "FennicConversionError.nilCanvasClip";
    case FennicConversionError::outerPathError:
        return "FennicConversionError.outerPathError";
    case FennicConversionError::unimplementedClipType:
        return "FennicConversionError.unimplementedClipType";
    case FennicConversionError::limitExceeded:
        return "FennicConversionError.limitExceeded";
    }
    return "FennicConversionError.unknown";
}

} // namespace fennic_import
