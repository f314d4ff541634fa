#include "Record/PreviewVideoError.hpp"

#include <platform/errors/CaseTable.hpp>

namespace record {

PLUMO_DESCRIBED_CASES(PreviewVideoError, addMutableTrackFailed, assetNotPlayable, audioTrackNotFound,
    createExportSessionFailed, nilCompositionDocument, nilSelf, nilVideoURL, unknownExportError, unsupportedVideoSize,
    videoTrackNotFound)

int errorCode(PreviewVideoError error)
{
    return static_cast<int>(*PreviewVideoErrorCases.index(error));
}

} // namespace record
