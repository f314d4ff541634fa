#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace record {

// The errors of a movie's preview; a case's position is its error code.
enum class PreviewVideoError {
    addMutableTrackFailed,
    assetNotPlayable,
    audioTrackNotFound,
    createExportSessionFailed,
    nilCompositionDocument,
    nilSelf,
    nilVideoURL,
    unknownExportError,
    unsupportedVideoSize,
    videoTrackNotFound,
};

std::string describe(PreviewVideoError error);
[[nodiscard]] int errorCode(PreviewVideoError error);
using PreviewVideoException = platform::errors::CodedException<PreviewVideoError>;

} // namespace record
