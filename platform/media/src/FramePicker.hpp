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
    // The frame after the last one returned, without decoding the one after it as frameAfterLast does: for callers
    // that decode on frame by frame and learn where each ends from the next.
    std::optional<DecodedFrame> takeFrameAfterLast();
    // Whether takeFrameAfterLast decodes on from the last frame returned: not before any, nor after a time before the
    // first frame (the first frame then stands for it and comes again).
    [[nodiscard]] bool decodesOn() const { return position_ && lastReturned_; }

    [[nodiscard]] FrameSource& source() { return source_; }
    [[nodiscard]] const FrameSource& source() const { return source_; }

private:
    DecodedFrame keep(FramePtr frame);

    FrameSource source_;
    std::optional<double> position_; // time of the last frame taken from the source
    std::optional<DecodedFrame> lastReturned_; // still on screen until the next frame's time
};

} // namespace platform::media::detail
