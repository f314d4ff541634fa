#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace fennic_import {

enum class FennicConversionError {
    // Never raised.
    downcastFailed,
    // A hole without a path, or oriented like an outline.
    innerPathError,
    // A placement whose clip was not linked.
    nilCanvasClip,
    // An outline without a path, open, or not positively oriented.
    outerPathError,
    // An image or text clip where a drawing sequence or composition is needed.
    unimplementedClipType,
    // Placements nested deeper than 32, a tick that leaves the 64-bit range, or more than 100,000 layers counting
    // every repeat of a clip placed more than once.
    limitExceeded,
};

[[nodiscard]] std::string describe(FennicConversionError error);

using FennicConversionException = platform::errors::CodedException<FennicConversionError>;

} // namespace fennic_import
