#pragma once

#include "platform/media/VideoFrame.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace platform::media {

struct ExtractedFrame {
    double requestedTime = 0;
    std::optional<VideoFrame> frame; // none when the movie has no frame for it
};

// Frames of a movie at the given times, each within the tolerance and no larger than `maximumSize`, in the order
// asked. `perFrame`, when given, receives each result as soon as it is decoded (on the calling thread). When the
// stop token is triggered between frames, extraction ends with MediaException(cancelled). Other failures throw as
// VideoDecoder does.
std::vector<ExtractedFrame> extractFrames(const std::filesystem::path& path, const std::vector<double>& times,
    SeekTolerance tolerance, QSize maximumSize, std::stop_token stop = {},
    const std::function<void(const ExtractedFrame&)>& perFrame = {});

} // namespace platform::media
