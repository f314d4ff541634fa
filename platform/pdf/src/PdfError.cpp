#include <platform/pdf/PdfError.hpp>

namespace platform::pdf {

std::string describe(PdfError error)
{
    switch (error) {
    case PdfError::unableToOpen:
        return "PdfError.unableToOpen";
    case PdfError::pageOutOfRange:
        return "PdfError.pageOutOfRange";
    case PdfError::renderFailed:
        return "PdfError.renderFailed";
    }
    return "PdfError." + std::to_string(static_cast<int>(error));
}

} // namespace platform::pdf
