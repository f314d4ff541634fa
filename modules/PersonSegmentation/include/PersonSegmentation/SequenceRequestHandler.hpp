#pragma once

#include "PersonSegmentation/FrameView.hpp"

#include <memory>
#include <vector>

namespace platform::gpu {
class PixelBuffer;
}

namespace person_segmentation {

class SegmentationModel;

// Segments the frames of one stream (a camera or a video), one frame at a time, on the caller's thread. A
// handler owns its own copy of the network, so handlers on different threads do not wait on each other; one
// handler must not be used by two threads at once.
class SequenceRequestHandler {
public:
    explicit SequenceRequestHandler(std::unique_ptr<SegmentationModel> model);
    ~SequenceRequestHandler();
    SequenceRequestHandler(const SequenceRequestHandler&) = delete;
    SequenceRequestHandler& operator=(const SequenceRequestHandler&) = delete;

    // The person mask of the frame: one byte a pixel, 255 where there are people, `maskSide` pixels square and
    // spanning the whole frame, so the frame's own texture coordinates address it (the renderer scales it up
    // when it samples it). Throws PersonSegmentationException for a frame it cannot read or a failed run.
    [[nodiscard]] std::shared_ptr<platform::gpu::PixelBuffer> personMask(const FrameView& frame);

    static constexpr int maskSide = 256;

private:
    std::unique_ptr<SegmentationModel> model_;
    std::vector<float> input_;
    std::vector<float> output_;
};

// A new handler, or none when this installation has no person segmentation (built without the model or its
// runtime, or the model does not load).
[[nodiscard]] std::unique_ptr<SequenceRequestHandler> makePersonSegmentationHandler();

// Whether person segmentation works here: the screens offer it only then.
[[nodiscard]] bool isPersonSegmentationAvailable();

} // namespace person_segmentation
