#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace gallery_view {

// Why a project could not be copied.
enum class GalleryDocumentDuplicateError {
    composedElementIdNotFound,
    idNotFound,
    newMaskURLNotFound,
    oldDrawingNotFound,
    oldDrawingIdNotFound,
    oldMaskURLNotFound,
};

[[nodiscard]] std::string describe(GalleryDocumentDuplicateError error);

using GalleryDocumentDuplicateException = platform::errors::CodedException<GalleryDocumentDuplicateError>;

} // namespace gallery_view
