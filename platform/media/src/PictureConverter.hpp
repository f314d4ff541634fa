#pragma once

#include "FfmpegHandles.hpp"
#include "platform/media/YuvPlanes.hpp"

#include <QSize>

#include <memory>
#include <optional>

namespace platform::media::detail {

class BandPool;
class RgbToYuvRows;
class YuvToBgraRows;

// How YUV samples map to RGB: the matrix (an SWS_CS_* value) and whether the samples use the full 0-255 range.
struct YuvColour {
    int matrix = SWS_CS_ITU709;
    bool fullRange = false;

    bool operator==(const YuvColour&) const = default;
};

// Between the public description of a picture's samples and the converters' (SWS_CS_* matrices).
YuvColour yuvColour(YuvMatrix matrix, bool fullRange);
YuvMatrix yuvMatrix(int swsMatrix);

// Converts (and scales) pictures of one layout into another, split into bands over a pool of threads. The pool
// belongs to the converter; `threads` 0 takes one per core, 1 converts on the calling thread. 8-bit 4:2:0 YUV to
// BGRA and RGBA or BGRA to 8-bit 4:2:0 YUV at one size, the pictures of playback and export, are rounded exactly.
class PictureConverter {
public:
    PictureConverter(AVPixelFormat from, QSize fromSize, AVPixelFormat to, QSize toSize, int threads = 0);
    // YUV to BGRA box-reduced 2 or 4 times each way (see YuvToBgraRows), `toSize` being `fromSize` reduced so;
    // layouts without reduced rows are scaled.
    PictureConverter(AVPixelFormat from, QSize fromSize, QSize toSize, int reduction, int threads = 0);
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // The YUV side's matrix and range; the RGB side is full range. Only for conversions between YUV and RGB.
    void setYuvColour(YuvColour colour);

    // Reads `source`'s planes and writes into `destination`'s (both of the converter's sizes and formats); the
    // planes are only borrowed for the call.
    void convert(const AVFrame& source, AVFrame& destination);

    [[nodiscard]] AVPixelFormat from() const { return from_; }
    [[nodiscard]] AVPixelFormat to() const { return to_; }

private:
    PictureConverter(AVPixelFormat from, QSize fromSize, AVPixelFormat to, QSize toSize, int reduction, int threads);
    void convertInBands(const AVFrame& source, AVFrame& destination);

    SwsPtr context_; // for the layouts without rows of their own
    AVPixelFormat from_;
    AVPixelFormat to_;
    QSize fromSize_;
    QSize size_;
    int reduction_ = 1;
    std::unique_ptr<YuvToBgraRows> toBgra_;
    std::unique_ptr<RgbToYuvRows> toYuv_;
    std::unique_ptr<BandPool> bands_;
};

// `size` box-reduced `reduction` times each way, sides rounded up.
QSize reducedSize(QSize size, int reduction);

// A frame over planes it does not own (they must outlive it), so the threaded converter reads and writes them in
// place instead of copying them into buffers of its own.
FramePtr borrowedFrame(AVPixelFormat format, QSize size, uint8_t* const planes[4], const int strides[4]);

} // namespace platform::media::detail
