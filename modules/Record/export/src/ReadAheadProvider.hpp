#pragma once

#include "ReadAhead.hpp"

#include <SequentialVideoReader/PixelBufferProvider.hpp>

namespace record {

// A video layer's frames during a write, read ahead of the requests (see ReadAhead) from a provider that reads
// them in order.
class ReadAheadProvider final : public sequential_video_reader::PixelBufferProvider {
public:
    ReadAheadProvider(std::shared_ptr<sequential_video_reader::PixelBufferProvider> source, int depth)
        : source_(std::move(source))
        , reads_([source = source_.get()](double time) { return source->pixelBuffer(time); }, depth)
    {
    }

    [[nodiscard]] std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double forTime) override
    {
        return reads_.item(forTime);
    }

private:
    std::shared_ptr<sequential_video_reader::PixelBufferProvider> source_;
    ReadAhead<platform::gpu::PixelBuffer> reads_; // ends its thread before the source goes
};

} // namespace record
