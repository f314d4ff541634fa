#pragma once

#include "FrameSource.hpp"
#include "platform/media/VideoFrame.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace platform::media::detail {

// A decoded frame as the decoder gave it (its planes unconverted) and its time. Shared, never written: the
// decoder's buffer stays out of its pool while any holder keeps it.
struct DecodedFrame {
    double time = 0;
    std::shared_ptr<const AVFrame> frame;
};

// Chooses the frames VideoDecoder gives for times, without converting them (see VideoDecoder for the rules):
// asking again for a frame gives the same DecodedFrame, so callers convert each frame once.
class FramePicker {
public:
    FramePicker(const std::filesystem::path& path, QSize maximumSize);

    std::optional<DecodedFrame> frameAt(double time, SeekTolerance tolerance);
    std::optional<DecodedFrame> frameAfterLast();
    // frameAfterLast in two steps, so that the frame can be handed on before the decoder is asked for more: the
    // frame, then the time of the one after it (which is decoded and kept for the next request), none at the end.
    std::optional<DecodedFrame> takeFrameAfterLast();
    std::optional<double> timeOfFrameAfterLast();

    [[nodiscard]] FrameSource& source() { return source_; }
    [[nodiscard]] const FrameSource& source() const { return source_; }

private:
    DecodedFrame keep(FramePtr frame);

    FrameSource source_;
    std::optional<double> position_; // time of the last frame taken from the source
    std::optional<DecodedFrame> lastReturned_; // still on screen until the next frame's time
};

} // namespace platform::media::detail
