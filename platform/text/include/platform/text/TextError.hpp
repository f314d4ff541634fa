#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::text {

enum class TextError {
    // The grey bitmap for rasterising outlines could not be allocated.
    bitmapUnavailable,
};

std::string describe(TextError error);

using TextException = platform::errors::CodedException<TextError>;

} // namespace platform::text
