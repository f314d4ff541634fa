#include <GalleryView/GalleryDocumentDuplicateError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace gallery_view {

PLUMO_DESCRIBED_CASES(GalleryDocumentDuplicateError, composedElementIdNotFound, idNotFound, newMaskURLNotFound,
    oldDrawingNotFound, oldDrawingIdNotFound, oldMaskURLNotFound)

} // namespace gallery_view
