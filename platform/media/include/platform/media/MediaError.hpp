#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::media {

enum class MediaError {
    fileNotFound, // no regular file at the path
    notMedia, // the bytes are not a container the demuxers know
    noVideoTrack,
    noAudioTrack,
    unsupportedCodec, // no decoder or encoder for the stream or the asked format
    invalidDimensions, // zero, negative or absurd frame sizes in a header or a request
    decodeFailed,
    encodeFailed,
    writeFailed, // the output file could not be created, written or renamed
    timedOut, // a read took longer than its deadline
    cancelled,
    notReady, // the writer cannot take the sample yet
    invalidState, // the call does not fit the object's state (append after finish, start without a device)
    deviceUnavailable,
};

std::string describe(MediaError error);

using MediaException = platform::errors::CodedException<MediaError>;

} // namespace platform::media
