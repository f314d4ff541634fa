#pragma once

#include "platform/media/VideoFrame.hpp"

#include <filesystem>
#include <memory>
#include <optional>

struct AVFrame;

namespace platform::media {

namespace detail {
class FramePicker;
struct DecodedFrame;
}

// Random access to the frames of a movie's video track, decoded on the codec's own threads and converted to
// BGRA no larger than `maximumSize` (keeping the aspect; an empty size keeps the natural size). Not thread-safe:
// use one decoder from one queue at a time.
class VideoDecoder {
public:
    // Throws MediaException (fileNotFound, notMedia, noVideoTrack, unsupportedCodec, invalidDimensions, timedOut).
    explicit VideoDecoder(const std::filesystem::path& path, QSize maximumSize = {});
    ~VideoDecoder();
    VideoDecoder(VideoDecoder&&) noexcept;
    VideoDecoder& operator=(VideoDecoder&&) noexcept;

    [[nodiscard]] QSize naturalSize() const;
    [[nodiscard]] QSize outputSize() const;
    [[nodiscard]] double duration() const;
    [[nodiscard]] double frameRate() const;

    // Exactly: the frame on screen at `time` (the latest starting at or before it; the first frame for earlier
    // times). With a tolerance: the first frame found from the preceding key frame on whose time lies within
    // [time - before, time + after], which saves decoding; when none does, the exact frame. None for a stream
    // without a decodable frame. Asking for later times continues decoding instead of seeking when the time is
    // near.
    std::optional<VideoFrame> frameAt(double time, SeekTolerance tolerance = SeekTolerance::exact());
    // The frame right after the one frameAt gave last, converted, as frameAt for its time gives it (then without
    // decoding or converting anything), so a caller can prepare the next frame while showing the last. None at the end, before frameAt
    // gave a frame, or when frameAt showed the first frame for a time before it.
    std::optional<VideoFrame> frameAfterLast();

private:
    std::optional<VideoFrame> converted(const std::optional<detail::DecodedFrame>& frame);

    std::unique_ptr<detail::FramePicker> picker_;
    std::weak_ptr<const AVFrame> lastConverted_; // the decoded frame `lastReturned_` was converted from
    std::optional<VideoFrame> lastReturned_;
};

} // namespace platform::media
