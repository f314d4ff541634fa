#pragma once

#include "YuvRgbRows.hpp"

#include <platform/gpu/Texture.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::media::detail {

// Fills a BGRA texture of a frame's size from its 8-bit 4:2:0 planes, a few bands of rows at a time: the bands
// are converted together over a small pool into buffers that stay in the cache and uploaded from there while the
// pool converts the next group, so no BGRA copy of the whole frame is written to memory and read back for the
// upload, and the upload waits for no conversion but the first group's. The bytes are those of
// YuvToBgraRows. GUI thread only.
class YuvTextureWriter {
public:
    YuvTextureWriter();
    ~YuvTextureWriter();
    YuvTextureWriter(const YuvTextureWriter&) = delete;
    YuvTextureWriter& operator=(const YuvTextureWriter&) = delete;

    // Whether write() takes the frame: YUV 4:2:0 at 8 bits, of the texture's size.
    static bool accepts(const AVFrame& frame);

    void write(const AVFrame& frame, gpu::Texture& texture);

private:
    std::optional<YuvToBgraRows> rows_;
    YuvColour colour_;
    std::unique_ptr<BandPool> pool_;
    std::vector<uint8_t> bands_; // the rows of two groups of bands: one converted, one uploaded
};

} // namespace platform::media::detail
