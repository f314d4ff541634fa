#pragma once

#include <platform/gpu/PixelBuffer.hpp>

#include <memory>

namespace sequential_video_reader {

// What a video layer's worker draws from during playback and export: the frame for an element time in ticks
// (fractional ticks allowed), asked in increasing order. None when there is no frame for the time.
class PixelBufferProvider {
public:
    virtual ~PixelBufferProvider() = default;
    [[nodiscard]] virtual std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double forTime) = 0;
};

} // namespace sequential_video_reader
