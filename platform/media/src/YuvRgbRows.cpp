#include "YuvRgbRows.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::media::detail {

namespace {

constexpr double unit = 65536.0;
constexpr int32_t half = 1 << 15;

// The red and blue weights of a matrix's luma.
struct LumaWeights {
    double red;
    double blue;
    [[nodiscard]] double green() const { return 1.0 - red - blue; }
};

LumaWeights lumaWeights(int matrix)
{
    switch (matrix) {
    case SWS_CS_ITU709:
        return { 0.2126, 0.0722 };
    case SWS_CS_FCC:
        return { 0.30, 0.11 };
    case SWS_CS_SMPTE240M:
        return { 0.212, 0.087 };
    case SWS_CS_BT2020:
        return { 0.2627, 0.0593 };
    default:
        return { 0.299, 0.114 };
    }
}

// Steps of the samples per step of full-range RGB.
struct Range {
    double lumaOffset;
    double lumaScale;
    double chromaScale;
};

Range rangeOf(bool fullRange)
{
    return fullRange ? Range { 0.0, 1.0, 1.0 } : Range { 16.0, 219.0 / 255.0, 224.0 / 255.0 };
}

int32_t fixed(double value) { return static_cast<int32_t>(std::lround(value * unit)); }

uint8_t clamped(int32_t value)
{
    const int32_t whole = value >> 16;
    return static_cast<uint8_t>(whole < 0 ? 0 : (whole > 255 ? 255 : whole));
}

} // namespace

YuvToBgraTerms yuvToBgraTerms(YuvColour colour)
{
    const LumaWeights k = lumaWeights(colour.matrix);
    const Range range = rangeOf(colour.fullRange);
    YuvToBgraTerms terms;
    terms.lumaOffset = static_cast<int>(range.lumaOffset);
    terms.lumaScale = static_cast<float>(1 / range.lumaScale);
    terms.redFromV = static_cast<float>(2 * (1 - k.red) / range.chromaScale);
    terms.greenFromU = static_cast<float>(-2 * k.blue * (1 - k.blue) / k.green() / range.chromaScale);
    terms.greenFromV = static_cast<float>(-2 * k.red * (1 - k.red) / k.green() / range.chromaScale);
    terms.blueFromU = static_cast<float>(2 * (1 - k.blue) / range.chromaScale);
    return terms;
}

bool YuvToBgraRows::converts(AVPixelFormat format, int reduction)
{
    if (reduction == 2 || reduction == 4) {
        return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUV444P;
    }
    return reduction == 1
        && (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUV422P || format == AV_PIX_FMT_YUV444P);
}

YuvToBgraRows::YuvToBgraRows(YuvColour colour, AVPixelFormat format, int reduction)
    : reduction_(reduction)
    , terms_(yuvToBgraTerms(colour))
    , chromaWidth_(format == AV_PIX_FMT_YUV444P ? ChromaWidth::full : ChromaWidth::half)
    , chromaRowShift_(format == AV_PIX_FMT_YUV420P ? 1 : 0)
{
    if (const auto kernels = vectorisedYuvToBgraKernels(); !kernels.empty()) {
        kernel_ = kernels.back();
    }
}

void YuvToBgraRows::convert(const AVFrame& source, AVFrame& destination, int firstRow, int endRow) const
{
    std::vector<uint8_t> buffers(reduction_ > 1 ? static_cast<std::size_t>(destination.width) * 3 : 0);
    for (int row = firstRow; row < endRow; ++row) {
        uint8_t* out = destination.data[0] + static_cast<std::ptrdiff_t>(row) * destination.linesize[0];
        if (reduction_ > 1) {
            convertReducedRow(source, row, buffers.data(), out);
        } else {
            convertRow(source, row, out);
        }
    }
}

void YuvToBgraRows::convertReducedRow(const AVFrame& source, int row, uint8_t* buffers, uint8_t* out) const
{
    const int width = (source.width + reduction_ - 1) / reduction_;
    // The rows of one plane that `row` covers, reduced `factor` times into `into` (or the plane's row itself).
    const auto reduced = [&](int plane, int planeWidth, int planeHeight, int factor, uint8_t* into) -> const uint8_t* {
        const auto rowOf = [&](int index) {
            return source.data[plane] + static_cast<std::ptrdiff_t>(index) * source.linesize[plane];
        };
        if (factor == 1) {
            return rowOf(row);
        }
        std::array<const uint8_t*, 4> rows {};
        const int first = row * factor;
        const int count = std::min(factor, planeHeight - first);
        for (int index = 0; index < count; ++index) {
            rows[static_cast<std::size_t>(index)] = rowOf(first + index);
        }
        boxReducedRow(rows.data(), count, factor, planeWidth, into);
        return into;
    };
    const bool halfChroma = chromaWidth_ == ChromaWidth::half;
    const int chromaFactor = halfChroma ? reduction_ / 2 : reduction_;
    const int chromaWidth = halfChroma ? (source.width + 1) / 2 : source.width;
    const int chromaHeight = halfChroma ? (source.height + 1) / 2 : source.height;
    const uint8_t* y = reduced(0, source.width, source.height, reduction_, buffers);
    const uint8_t* u = reduced(1, chromaWidth, chromaHeight, chromaFactor, buffers + width);
    const uint8_t* v = reduced(2, chromaWidth, chromaHeight, chromaFactor, buffers + 2 * width);
    const int converted
        = kernel_ ? yuvToBgraRowVectorised(*kernel_, terms_, y, u, v, out, width, ChromaWidth::full) : 0;
    yuvToBgraRowScalar(terms_, y, u, v, out, converted, width, ChromaWidth::full);
}

void YuvToBgraRows::convertRow(const AVFrame& source, int row, uint8_t* out) const
{
    const int width = source.width;
    const uint8_t* y = source.data[0] + static_cast<std::ptrdiff_t>(row) * source.linesize[0];
    const int chromaRow = row >> chromaRowShift_;
    const uint8_t* u = source.data[1] + static_cast<std::ptrdiff_t>(chromaRow) * source.linesize[1];
    const uint8_t* v = source.data[2] + static_cast<std::ptrdiff_t>(chromaRow) * source.linesize[2];
    const int converted = kernel_ ? yuvToBgraRowVectorised(*kernel_, terms_, y, u, v, out, width, chromaWidth_) : 0;
    yuvToBgraRowScalar(terms_, y, u, v, out, converted, width, chromaWidth_);
}

RgbToYuvRows::RgbToYuvRows(YuvColour colour, AVPixelFormat rgbFormat)
    : redIndex_(rgbFormat == AV_PIX_FMT_BGRA ? 2 : 0)
    , blueIndex_(rgbFormat == AV_PIX_FMT_BGRA ? 0 : 2)
{
    const LumaWeights k = lumaWeights(colour.matrix);
    const Range range = rangeOf(colour.fullRange);
    const double weights[3] = { k.red, k.green(), k.blue };
    for (std::size_t component = 0; component < 3; ++component) {
        for (int value = 0; value < 256; ++value) {
            luma_[component][static_cast<std::size_t>(value)] = fixed(weights[component] * value * range.lumaScale);
        }
    }
    // The offset and the rounding ride on the red table.
    for (int32_t& entry : luma_[0]) {
        entry += fixed(range.lumaOffset) + half;
    }
    // Blue minus luma and red minus luma, scaled to span one, of the sum of four pixels.
    const double uWeights[3] = { -k.red / (2 * (1 - k.blue)), -k.green() / (2 * (1 - k.blue)), 0.5 };
    const double vWeights[3] = { 0.5, -k.green() / (2 * (1 - k.red)), -k.blue / (2 * (1 - k.red)) };
    for (std::size_t component = 0; component < 3; ++component) {
        uFromSums_[component] = static_cast<int32_t>(std::lround(uWeights[component] * range.chromaScale / 4 * sumUnit));
        vFromSums_[component] = static_cast<int32_t>(std::lround(vWeights[component] * range.chromaScale / 4 * sumUnit));
    }
}

void RgbToYuvRows::convert(const AVFrame& source, AVFrame& destination, int firstPair, int endPair) const
{
    const int width = destination.width;
    const auto red = static_cast<std::size_t>(redIndex_);
    const auto blue = static_cast<std::size_t>(blueIndex_);
    const auto lumaOf = [&](const uint8_t* pixel) {
        return clamped(luma_[0][pixel[red]] + luma_[1][pixel[1]] + luma_[2][pixel[blue]]);
    };
    constexpr int32_t chromaOffset = 128 * sumUnit + sumUnit / 2;
    const auto chromaOf = [](const std::array<int32_t, 3>& weights, const int32_t sums[3]) {
        const int32_t value = (weights[0] * sums[0] + weights[1] * sums[1] + weights[2] * sums[2] + chromaOffset)
            >> sumBits;
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    };
    for (int pair = firstPair; pair < endPair; ++pair) {
        const int row = pair * 2;
        const uint8_t* top = source.data[0] + static_cast<std::ptrdiff_t>(row) * source.linesize[0];
        const uint8_t* bottom = top + source.linesize[0];
        uint8_t* yTop = destination.data[0] + static_cast<std::ptrdiff_t>(row) * destination.linesize[0];
        uint8_t* yBottom = yTop + destination.linesize[0];
        uint8_t* u = destination.data[1] + static_cast<std::ptrdiff_t>(pair) * destination.linesize[1];
        uint8_t* v = destination.data[2] + static_cast<std::ptrdiff_t>(pair) * destination.linesize[2];
        for (int column = 0; column < width; column += 2) {
            const uint8_t* a = top + column * 4;
            const uint8_t* b = bottom + column * 4;
            yTop[column] = lumaOf(a);
            yTop[column + 1] = lumaOf(a + 4);
            yBottom[column] = lumaOf(b);
            yBottom[column + 1] = lumaOf(b + 4);
            const int32_t sums[3] = { a[red] + a[4 + red] + b[red] + b[4 + red], a[1] + a[5] + b[1] + b[5],
                a[blue] + a[4 + blue] + b[blue] + b[4 + blue] };
            u[column / 2] = chromaOf(uFromSums_, sums);
            v[column / 2] = chromaOf(vFromSums_, sums);
        }
    }
}

RgbaOverYuvRows::RgbaOverYuvRows(YuvColour colour)
    : opaque_(colour, AV_PIX_FMT_RGBA)
    , lumaOffset_(static_cast<int32_t>(rangeOf(colour.fullRange).lumaOffset))
{
    for (std::size_t alpha = 0; alpha < lumaKept_.size(); ++alpha) {
        lumaKept_[alpha] = fixed((255.0 - static_cast<double>(alpha)) / 255.0);
    }
    for (std::size_t sum = 0; sum < chromaKept_.size(); ++sum) {
        chromaKept_[sum] = static_cast<int32_t>(
            std::lround((1020.0 - static_cast<double>(sum)) / 1020.0 * RgbToYuvRows::sumUnit));
    }
}

void RgbaOverYuvRows::convert(
    const AVFrame& rgba, const AVFrame& below, AVFrame& destination, int firstPair, int endPair) const
{
    const int width = destination.width;
    const auto& luma = opaque_.luma_;
    const auto lumaOf = [&](const uint8_t* pixel, uint8_t sample) {
        const int32_t kept = (sample - lumaOffset_) * lumaKept_[pixel[3]];
        return clamped(kept + luma[0][pixel[0]] + luma[1][pixel[1]] + luma[2][pixel[2]]);
    };
    constexpr int32_t chromaOffset = 128 * RgbToYuvRows::sumUnit + RgbToYuvRows::sumUnit / 2;
    const auto chromaOf = [](const std::array<int32_t, 3>& weights, const int32_t sums[3], uint8_t sample, int32_t kept) {
        const int32_t value = ((sample - 128) * kept + weights[0] * sums[0] + weights[1] * sums[1]
                                  + weights[2] * sums[2] + chromaOffset)
            >> RgbToYuvRows::sumBits;
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    };
    const auto row = [](const AVFrame& frame, int plane, int index) {
        return frame.data[plane] + static_cast<std::ptrdiff_t>(index) * frame.linesize[plane];
    };
    for (int pair = firstPair; pair < endPair; ++pair) {
        const uint8_t* top = row(rgba, 0, pair * 2);
        const uint8_t* bottom = top + rgba.linesize[0];
        const uint8_t* yTopBelow = row(below, 0, pair * 2);
        const uint8_t* yBottomBelow = yTopBelow + below.linesize[0];
        const uint8_t* uBelow = row(below, 1, pair);
        const uint8_t* vBelow = row(below, 2, pair);
        uint8_t* yTop = row(destination, 0, pair * 2);
        uint8_t* yBottom = yTop + destination.linesize[0];
        uint8_t* u = row(destination, 1, pair);
        uint8_t* v = row(destination, 2, pair);
        for (int column = 0; column < width; column += 2) {
            const uint8_t* a = top + column * 4;
            const uint8_t* b = bottom + column * 4;
            const int alphaSum = a[3] + a[7] + b[3] + b[7];
            const int chroma = column / 2;
            if (alphaSum == 0) {
                // Nothing over these pixels (premultiplied: no colour either).
                yTop[column] = yTopBelow[column];
                yTop[column + 1] = yTopBelow[column + 1];
                yBottom[column] = yBottomBelow[column];
                yBottom[column + 1] = yBottomBelow[column + 1];
                u[chroma] = uBelow[chroma];
                v[chroma] = vBelow[chroma];
                continue;
            }
            yTop[column] = lumaOf(a, yTopBelow[column]);
            yTop[column + 1] = lumaOf(a + 4, yTopBelow[column + 1]);
            yBottom[column] = lumaOf(b, yBottomBelow[column]);
            yBottom[column + 1] = lumaOf(b + 4, yBottomBelow[column + 1]);
            const int32_t sums[3]
                = { a[0] + a[4] + b[0] + b[4], a[1] + a[5] + b[1] + b[5], a[2] + a[6] + b[2] + b[6] };
            const int32_t kept = chromaKept_[static_cast<std::size_t>(alphaSum)];
            u[chroma] = chromaOf(opaque_.uFromSums_, sums, uBelow[chroma], kept);
            v[chroma] = chromaOf(opaque_.vFromSums_, sums, vBelow[chroma], kept);
        }
    }
}

} // namespace platform::media::detail
