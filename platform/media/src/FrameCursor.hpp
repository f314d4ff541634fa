#pragma once

#include "FrameSource.hpp"

#include <filesystem>
#include <optional>

namespace platform::media::detail {

// Picks a movie's decoded frames for increasing times, as playback and export ask for them: the frame for a time
// is the latest whose presentation time is at or before it. Decoding goes on from where the previous request left
// off; an earlier time or a jump far ahead (SequentialFrameReader::seekAheadThreshold) seeks. Not thread-safe.
class FrameCursor {
public:
    FrameCursor(const std::filesystem::path& path, QSize maximumSize, int decodeThreads = 0);

    struct Pick {
        const AVFrame* frame = nullptr; // null before the first frame; valid until the next call
        bool isNew = false; // another frame than the call before picked
    };
    Pick frame(double time);

    [[nodiscard]] FrameSource& source() { return source_; }
    [[nodiscard]] const FrameSource& source() const { return source_; }

private:
    FrameSource source_;
    FramePtr current_;
    std::optional<double> lastRequest_;
};

} // namespace platform::media::detail
