#pragma once

#include <filesystem>

namespace platform::media {

// Copies the video and audio streams of a movie into an MPEG-4 container, packet for packet, without decoding or
// encoding; other streams (time codes, data) are left out. The file is written under a temporary name and renamed
// into place. Throws MediaException: fileNotFound, notMedia, timedOut; unsupportedCodec when the movie has no
// video or audio stream or one of them cannot be carried by MPEG-4 (nothing is written then); writeFailed.
void remuxToMpeg4(const std::filesystem::path& input, const std::filesystem::path& output);

} // namespace platform::media
