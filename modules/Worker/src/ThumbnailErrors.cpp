#include <Worker/ThumbnailErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace worker {

PLUMO_DESCRIBED_CASES(ProjectThumbnailError, nilData)
PLUMO_DESCRIBED_CASES(TextThumbnailError, nilRenderer)
PLUMO_DESCRIBED_CASES(VideoThumbnailError, indexOutOfRange)

} // namespace worker
