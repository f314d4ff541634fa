#pragma once

#include "PictureConverter.hpp"
#include "YuvToBgraKernels.hpp"

#include <array>
#include <optional>
#include <cstdint>

namespace platform::media::detail {

// Conversions between 8-bit 4:2:0 YUV and 8-bit RGB of the same size, rounded exactly (to within a small fraction
// of a step): the usual conversions of this kind round twice or interpolate
// chroma, which moves colours a picture nothing changes should keep. Chroma samples are repeated over the 2 × 2
// pixels they cover on the way to RGB and are the mean of those pixels on the way back, so a picture's samples
// survive the round trip. Rows are converted in bands, so that several threads share one picture.

// The terms of a colour's conversion into RGB.
YuvToBgraTerms yuvToBgraTerms(YuvColour colour);

// 8-bit YUV 4:2:0, 4:2:2 or 4:4:4 planes into BGRA with opaque alpha, in single precision (see YuvToBgraTerms),
// vectorised where the processor allows; each chroma sample is repeated over the pixels it covers.
//
// With a reduction of 2 or 4 (4:2:0 and 4:4:4 only), `destination` is `source` box-reduced that many times each
// way (sides rounded up): each pixel converts the rounded means of the luma and of the chroma samples of its block
// (fewer at the right and bottom edges), for pictures shown far smaller than they are.
class YuvToBgraRows {
public:
    // Whether `format` is one of the layouts converted here, with that reduction.
    static bool converts(AVPixelFormat format, int reduction = 1);
    explicit YuvToBgraRows(YuvColour colour, AVPixelFormat format = AV_PIX_FMT_YUV420P, int reduction = 1);
    // Rows [firstRow, endRow) of `destination`, of the width of both frames (`source`'s reduced).
    void convert(const AVFrame& source, AVFrame& destination, int firstRow, int endRow) const;
    // One row of `source` into `out`, `source`'s width of pixels (without reduction).
    void convertRow(const AVFrame& source, int row, uint8_t* out) const;

private:
    // Destination row `row` of a reduced conversion; `buffers` holds three rows of the reduced width.
    void convertReducedRow(const AVFrame& source, int row, uint8_t* buffers, uint8_t* out) const;

    int reduction_;
    YuvToBgraTerms terms_;
    ChromaWidth chromaWidth_;
    int chromaRowShift_; // 1 where a chroma row covers two rows
    std::optional<YuvToBgraKernel> kernel_; // the widest vectorised kernel, if any
};

// RGBA or BGRA (alpha ignored) into YUV 4:2:0 planes; both sides even.
class RgbToYuvRows {
public:
    RgbToYuvRows(YuvColour colour, AVPixelFormat rgbFormat);
    // Row pairs [firstPair, endPair) of `source`, of the width of both frames.
    void convert(const AVFrame& source, AVFrame& destination, int firstPair, int endPair) const;

private:
    // Chroma weights of the sums of four pixels' components, in 2^-20 steps: a sum of 1020 is off by less than
    // 2^-10 of a step.
    static constexpr int sumBits = 20;
    static constexpr int32_t sumUnit = 1 << sumBits;

    int redIndex_;
    int blueIndex_;
    // Indexed by the component (red, green, blue): its share of one pixel's luma.
    std::array<std::array<int32_t, 256>, 3> luma_ {};
    std::array<int32_t, 3> uFromSums_ {};
    std::array<int32_t, 3> vFromSums_ {};

    friend class RgbaOverYuvRows;
};

// Premultiplied RGBA rows laid over a YUV 4:2:0 picture into YUV 4:2:0 planes, all of one even size, the result
// in the picture's matrix and range. Blending is linear in RGB and the conversion is affine, so blending in YUV
// gives the samples of blending in RGB, without the picture's trip through 8-bit RGB: where the rows are
// transparent the picture's samples pass unchanged (out-of-gamut colours included), where they are opaque the
// result is that of RgbToYuvRows.
class RgbaOverYuvRows {
public:
    explicit RgbaOverYuvRows(YuvColour colour);
    // Row pairs [firstPair, endPair): `rgba` (RGBA rows) over `below` (YUV 4:2:0) into `destination`.
    void convert(const AVFrame& rgba, const AVFrame& below, AVFrame& destination, int firstPair, int endPair) const;

private:
    RgbToYuvRows opaque_;
    int32_t lumaOffset_; // the black level, in whole steps
    // How much of the picture below stays, by alpha (one pixel, in 2^-16) and by the sum of four alphas (2^-20).
    std::array<int32_t, 256> lumaKept_ {};
    std::array<int32_t, 1021> chromaKept_ {};
};

} // namespace platform::media::detail
