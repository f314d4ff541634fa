#include "Record/RecordingErrors.hpp"

namespace record {

std::string describe(GifError error)
{
    switch (error) {
    case GifError::canceled:
        return "GifError.canceled";
    case GifError::compilerTooSlow:
        return "GifError.compilerTooSlow";
    case GifError::createImageFailed:
        return "GifError.createImageFailed";
    case GifError::finalizeImageFailed:
        return "GifError.finalizeImageFailed";
    }
    return "GifError";
}

std::string describe(RecordVideoError error)
{
    switch (error) {
    case RecordVideoError::nilClient:
        return "RecordVideoError.nilClient";
    case RecordVideoError::nilPreviewVideoManager:
        return "RecordVideoError.nilPreviewVideoManager";
    case RecordVideoError::nilSelf:
        return "RecordVideoError.nilSelf";
    case RecordVideoError::writerFailed:
        return "RecordVideoError.writerFailed";
    }
    return "RecordVideoError";
}

} // namespace record
