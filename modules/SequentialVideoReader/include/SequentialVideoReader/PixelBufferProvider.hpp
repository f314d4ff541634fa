#pragma once

#include <platform/gpu/PixelBuffer.hpp>

#include <QSizeF>

#include <memory>

namespace sequential_video_reader {

// What a video layer's worker draws from during playback and export: the frame for an element time in ticks
// (fractional ticks allowed), asked in increasing order. None when there is no frame for the time.
class PixelBufferProvider {
public:
    virtual ~PixelBufferProvider() = default;
    [[nodiscard]] virtual std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double forTime) = 0;
    // The same for a picture drawn `shownSize` pixels large: providers that can may serve it smaller, down to
    // that size, which is cheaper to make and to draw. The full frame by default.
    [[nodiscard]] virtual std::shared_ptr<const platform::gpu::PixelBuffer> pixelBufferShownAt(
        double forTime, QSizeF /*shownSize*/)
    {
        return pixelBuffer(forTime);
    }
};

} // namespace sequential_video_reader
