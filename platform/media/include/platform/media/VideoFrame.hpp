#pragma once

#include <platform/gpu/PixelBuffer.hpp>

#include <QSize>

#include <memory>

namespace platform::media {

// A decoded picture in 8-bit BGRA (straight alpha; opaque for sources without alpha), row 0 at the top, and its
// presentation time in seconds from the start of the stream.
struct VideoFrame {
    double time = 0;
    std::shared_ptr<gpu::PixelBuffer> pixels;
};

// How far a seek may land from the asked time. Exact means the frame on screen at that time: the latest frame
// whose presentation time is at or before it.
struct SeekTolerance {
    double before = 0;
    double after = 0;

    static constexpr SeekTolerance exact() { return {}; }
    static SeekTolerance infinite();
    [[nodiscard]] bool isExact() const { return before <= 0 && after <= 0; }
};

// The largest size of `natural`'s aspect that fits in `maximum` without enlarging; `natural` when `maximum` is
// empty.
QSize fittedSize(QSize natural, QSize maximum);

} // namespace platform::media
