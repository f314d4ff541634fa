#include "platform/media/FrameExtractor.hpp"

#include "platform/media/MediaError.hpp"
#include "platform/media/VideoDecoder.hpp"

namespace platform::media {

std::vector<ExtractedFrame> extractFrames(const std::filesystem::path& path, const std::vector<double>& times,
    SeekTolerance tolerance, QSize maximumSize, std::stop_token stop,
    const std::function<void(const ExtractedFrame&)>& perFrame)
{
    VideoDecoder decoder(path, maximumSize);
    std::vector<ExtractedFrame> results;
    results.reserve(times.size());
    for (const double time : times) {
        if (stop.stop_requested()) {
            throw MediaException(MediaError::cancelled);
        }
        results.push_back({ time, decoder.frameAt(time, tolerance) });
        if (perFrame) {
            perFrame(results.back());
        }
    }
    return results;
}

} // namespace platform::media
