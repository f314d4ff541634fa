#include "platform/media/MediaError.hpp"

namespace platform::media {

std::string describe(MediaError error)
{
    switch (error) {
    case MediaError::fileNotFound:
        return "fileNotFound: no media file at the path";
    case MediaError::notMedia:
        return "notMedia: the file is not a readable movie or sound";
    case MediaError::noVideoTrack:
        return "noVideoTrack: the file holds no video track";
    case MediaError::noAudioTrack:
        return "noAudioTrack: the file holds no audio track";
    case MediaError::unsupportedCodec:
        return "unsupportedCodec: no codec for this format";
    case MediaError::invalidDimensions:
        return "invalidDimensions: the frame size is out of range";
    case MediaError::decodeFailed:
        return "decodeFailed: the media could not be decoded";
    case MediaError::encodeFailed:
        return "encodeFailed: the media could not be encoded";
    case MediaError::writeFailed:
        return "writeFailed: the output file could not be written";
    case MediaError::timedOut:
        return "timedOut: reading took too long";
    case MediaError::cancelled:
        return "cancelled: the operation was cancelled";
    case MediaError::notReady:
        return "notReady: the writer cannot take the sample yet";
    case MediaError::invalidState:
        return "invalidState: the call does not fit the current state";
    case MediaError::deviceUnavailable:
        return "deviceUnavailable: the capture or output device is not available";
    }
    return "unknown media error";
}

} // namespace platform::media
