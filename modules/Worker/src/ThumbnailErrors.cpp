#include <Worker/ThumbnailErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace worker {

PLUMO_DESCRIBED_CASES(CompositionRenderThumbnailError, createCGImageFailed, nilCGImage, nilData, offscreenRenderFailed,
    prepareOffscreenRendererFailed, unavailable)
PLUMO_DESCRIBED_CASES(TextElementThumbnailProviderError, nilRenderer)
PLUMO_DESCRIBED_CASES(VideoThumbnailError, indexOutOfRange)

} // namespace worker
