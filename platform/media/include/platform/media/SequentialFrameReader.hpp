#pragma once

#include "platform/media/VideoFrame.hpp"

#include <QSizeF>

#include <filesystem>
#include <memory>
#include <optional>

namespace platform::media {

namespace detail {
class FrameCursor;
}

// Reads a movie's frames for increasing times, as playback and export ask for them: the frame for a time is the
// latest whose presentation time is at or before it. Decoding goes on from where the previous request left off;
// an earlier time or a jump far ahead seeks. Not thread-safe.
class SequentialFrameReader {
public:
    // Throws MediaException like VideoDecoder. `decodeThreads`: the decoder's frame threads, 0 for one per core.
    explicit SequentialFrameReader(const std::filesystem::path& path, QSize maximumSize = {}, int decodeThreads = 0);
    ~SequentialFrameReader();
    SequentialFrameReader(SequentialFrameReader&&) noexcept;
    SequentialFrameReader& operator=(SequentialFrameReader&&) noexcept;

    [[nodiscard]] QSize outputSize() const;
    [[nodiscard]] double duration() const;

    // None before the first frame or for a stream without decodable frames. The same frame is returned, without
    // converting it again, while the time stays within it; after the last frame, the last frame.
    std::optional<VideoFrame> frame(double time);
    // The same, box-reduced `reduction` (1, 2 or 4) times each way from the output size (sides rounded up) for
    // 8-bit 4:2:0 and 4:4:4 movies shown at their own size (others at the output size); a frame asked again with
    // another reduction is converted again.
    std::optional<VideoFrame> frame(double time, int reduction);

    // Jumps beyond this many seconds ahead seek instead of decoding every frame in between.
    static constexpr double seekAheadThreshold = 2.0;

private:
    std::unique_ptr<detail::FrameCursor> cursor_;
    std::optional<VideoFrame> current_;
    int currentReduction_ = 1;
};

// The largest reduction (4, 2 or 1) of a `frame`-sized picture that still has a texel for every pixel of it shown
// at `shown` pixels (so drawing it never enlarges it); 1 when the shown size is empty or unknown.
int shownSizeReduction(QSize frame, QSizeF shown);

} // namespace platform::media
