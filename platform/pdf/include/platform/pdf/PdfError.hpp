#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::pdf {

// Why a PDF could not be opened or a page not rendered.
enum class PdfError {
    unableToOpen,
    pageOutOfRange,
    renderFailed,
};

// "PdfError.<case>".
[[nodiscard]] std::string describe(PdfError error);

using PdfException = platform::errors::CodedException<PdfError>;

} // namespace platform::pdf
