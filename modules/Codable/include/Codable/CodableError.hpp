#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace codable {

// The checks of the JSON form beyond its shapes. The detail of a CodableException is the key path of the value
// whose reading failed.
enum class CodableError {
    // A colour object holds none of "solid", "gradient" and "clear".
    colorDecoderFailed,
    // A layer's element object holds none of the seven element kinds.
    composableElementWrapperDecoderFailed,
    // A drawing element holds neither "shape" nor "symbol".
    drawingElementWrapperDecoderFailed,
    // A path element holds none of "m", "l", "q", "c" and "s", or too few points for its kind.
    pathElementTypeInvalid,
    // A layer holds neither motion model.
    renderingModelNotFound,
    // "selectedComposedElementIndex" is negative or not below the number of layers.
    selectedComposedElementIndexInvalid,
    // A text element's alignment is none of the five alignments.
    textAlignmentInvalid,
};

[[nodiscard]] std::string describe(CodableError error);

using CodableException = platform::errors::CodedException<CodableError>;

} // namespace codable
