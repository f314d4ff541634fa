#include "FrameSource.hpp"
#include "PictureConverter.hpp"
#include "YuvRgbRows.hpp"
#include "YuvToBgraKernels.hpp"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using platform::media::detail::FramePtr;
using platform::media::detail::makePicture;
using platform::media::detail::PictureConverter;
using platform::media::detail::YuvColour;
using platform::media::detail::yuvColour;

struct TagCase {
    AVColorSpace colorspace;
    AVColorRange range;
    int height;
    int matrix;
    bool fullRange;
};

TEST(ColourConversionTest, FramesAreReadInTheMatrixTheirTagsNameAndUntaggedOnesByTheirHeight)
{
    const TagCase cases[] = {
        { AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 480, SWS_CS_ITU709, false },
        { AVCOL_SPC_SMPTE170M, AVCOL_RANGE_MPEG, 1080, SWS_CS_ITU601, false },
        { AVCOL_SPC_BT470BG, AVCOL_RANGE_JPEG, 1080, SWS_CS_ITU601, true },
        { AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, 2160, SWS_CS_BT2020, false },
        { AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 720, SWS_CS_ITU709, false },
        { AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 576, SWS_CS_ITU601, false },
        { AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_JPEG, 1080, SWS_CS_ITU709, true },
    };
    for (const auto& tags : cases) {
        FramePtr frame = platform::media::detail::makeFrame();
        frame->colorspace = tags.colorspace;
        frame->color_range = tags.range;
        frame->height = tags.height;
        const YuvColour colour = yuvColour(*frame);
        EXPECT_EQ(colour.matrix, tags.matrix) << av_color_space_name(tags.colorspace) << " " << tags.height;
        EXPECT_EQ(colour.fullRange, tags.fullRange) << av_color_space_name(tags.colorspace) << " " << tags.height;
    }
}

TEST(ColourConversionTest, TheSamplesOfPureRedInBT601ComeOutRedOnlyWhenReadAsBT601)
{
    const QSize size(16, 16);
    const FramePtr yuv = makePicture(AV_PIX_FMT_YUV420P, size);
    std::memset(yuv->data[0], 81, static_cast<std::size_t>(yuv->linesize[0]) * 16);
    std::memset(yuv->data[1], 90, static_cast<std::size_t>(yuv->linesize[1]) * 8);
    std::memset(yuv->data[2], 240, static_cast<std::size_t>(yuv->linesize[2]) * 8);
    const auto greenOf = [&](int matrix) {
        PictureConverter converter(AV_PIX_FMT_YUV420P, size, AV_PIX_FMT_BGRA, size);
        converter.setYuvColour({ matrix, false });
        FramePtr bgra = makePicture(AV_PIX_FMT_BGRA, size);
        converter.convert(*yuv, *bgra);
        EXPECT_GE(bgra->data[0][2], 253); // red
        return static_cast<int>(bgra->data[0][1]);
    };
    EXPECT_LE(greenOf(SWS_CS_ITU601), 2);
    EXPECT_GE(greenOf(SWS_CS_ITU709), 15); // BT.709 reads these samples as an orange beyond the RGB range
}

// A picture nothing changes keeps its samples through RGB and back, sharp colour edges included, whether the
// conversion runs on one thread or over the pool.
TEST(ColourConversionTest, YuvThroughRgbAndBackKeepsItsSamples)
{
    const QSize size(96, 72);
    // Blocks of random colours, 4 pixels a side, so that every chroma sample covers one colour.
    const FramePtr rgba = makePicture(AV_PIX_FMT_RGBA, size);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::array<uint8_t, 3>> blocks(24 * 18);
    for (auto& block : blocks) {
        block = { static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)) };
    }
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const auto& block = blocks[static_cast<std::size_t>(y / 4 * 24 + x / 4)];
            uint8_t* pixel = rgba->data[0] + y * rgba->linesize[0] + x * 4;
            pixel[0] = block[0];
            pixel[1] = block[1];
            pixel[2] = block[2];
            pixel[3] = 255;
        }
    }
    for (const int threads : { 1, 0 }) {
        PictureConverter intoYuv(AV_PIX_FMT_RGBA, size, AV_PIX_FMT_YUV420P, size, threads);
        PictureConverter fromYuv(AV_PIX_FMT_YUV420P, size, AV_PIX_FMT_BGRA, size, threads);
        PictureConverter backIntoYuv(AV_PIX_FMT_BGRA, size, AV_PIX_FMT_YUV420P, size, threads);
        for (auto* converter : { &intoYuv, &fromYuv, &backIntoYuv }) {
            converter->setYuvColour({ SWS_CS_ITU709, false });
        }
        const FramePtr source = makePicture(AV_PIX_FMT_YUV420P, size);
        const FramePtr bgra = makePicture(AV_PIX_FMT_BGRA, size);
        const FramePtr back = makePicture(AV_PIX_FMT_YUV420P, size);
        intoYuv.convert(*rgba, *source);
        fromYuv.convert(*source, *bgra);
        backIntoYuv.convert(*bgra, *back);
        int largest = 0;
        for (int plane = 0; plane < 3; ++plane) {
            const int width = plane == 0 ? size.width() : size.width() / 2;
            const int height = plane == 0 ? size.height() : size.height() / 2;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    largest = std::max(largest,
                        std::abs(source->data[plane][y * source->linesize[plane] + x]
                            - back->data[plane][y * back->linesize[plane] + x]));
                }
            }
        }
        EXPECT_LE(largest, 2) << threads << " threads";
    }
}

// The conversions of playback and export against the formulas in double precision: every sample rounds to the
// nearest step (a sum within 1/1000 of a half step may go either way), each chroma sample standing for the 2 × 2
// pixels it covers, in the standard matrices and both ranges, at odd sizes, on one thread and over the pool.
struct ExactCase {
    int matrix;
    double red; // the luma weights the matrix is defined by
    double blue;
    bool fullRange;
};

constexpr ExactCase exactCases[] = {
    { SWS_CS_ITU709, 0.2126, 0.0722, false },
    { SWS_CS_ITU709, 0.2126, 0.0722, true },
    { SWS_CS_ITU601, 0.299, 0.114, false },
    { SWS_CS_ITU601, 0.299, 0.114, true },
    { SWS_CS_BT2020, 0.2627, 0.0593, false },
};

// The nearest step of `value` clamped to 0...255, or -1 when it lies too close to a half step to say.
int nearestStep(double value)
{
    const double clamped = std::clamp(value, 0.0, 255.0);
    const double fraction = clamped - std::floor(clamped);
    if (std::abs(fraction - 0.5) < 1e-3) {
        return -1;
    }
    return static_cast<int>(std::lround(clamped));
}

FramePtr randomPicture(AVPixelFormat format, QSize size, unsigned seed)
{
    FramePtr frame = makePicture(format, size);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int plane = 0; plane < 4 && frame->data[plane] != nullptr; ++plane) {
        const int rows = plane == 0 || format != AV_PIX_FMT_YUV420P ? size.height() : (size.height() + 1) / 2;
        for (int index = 0; index < frame->linesize[plane] * rows; ++index) {
            frame->data[plane][index] = static_cast<uint8_t>(byte(random));
        }
    }
    return frame;
}

// In 4:2:0, 4:2:2 and 4:4:4 alike, each chroma sample over the pixels it covers.
TEST(ColourConversionTest, YuvBecomesRgbRoundedExactly)
{
    for (const AVPixelFormat format : { AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUV444P }) {
        const int chromaColumns = format == AV_PIX_FMT_YUV444P ? 1 : 2; // pixels a chroma sample covers
        const int chromaRows = format == AV_PIX_FMT_YUV420P ? 2 : 1;
        for (const ExactCase& item : exactCases) {
            for (const QSize size : { QSize(7, 5), QSize(37, 6), QSize(64, 48) }) {
                for (const int threads : { 1, 0 }) {
                    const FramePtr yuv = randomPicture(format, size, 11);
                    PictureConverter converter(format, size, AV_PIX_FMT_BGRA, size, threads);
                    converter.setYuvColour({ item.matrix, item.fullRange });
                    const FramePtr bgra = makePicture(AV_PIX_FMT_BGRA, size);
                    converter.convert(*yuv, *bgra);
                    const double green = 1 - item.red - item.blue;
                    const double lumaScale = item.fullRange ? 1.0 : 255.0 / 219.0;
                    const double chromaScale = item.fullRange ? 1.0 : 255.0 / 224.0;
                    int wrong = 0;
                    for (int y = 0; y < size.height(); ++y) {
                        for (int x = 0; x < size.width(); ++x) {
                            const double luma = (yuv->data[0][y * yuv->linesize[0] + x] - (item.fullRange ? 0 : 16)) * lumaScale;
                            const int chroma = y / chromaRows * yuv->linesize[1] + x / chromaColumns;
                            const double u = (yuv->data[1][chroma] - 128) * chromaScale;
                            const double v = (yuv->data[2][chroma] - 128) * chromaScale;
                            const std::array<double, 3> expected { luma + 2 * (1 - item.blue) * u,
                                luma - 2 * item.blue * (1 - item.blue) / green * u - 2 * item.red * (1 - item.red) / green * v,
                                luma + 2 * (1 - item.red) * v };
                            const uint8_t* pixel = bgra->data[0] + y * bgra->linesize[0] + x * 4;
                            for (std::size_t channel = 0; channel < 3; ++channel) {
                                const int step = nearestStep(expected[channel]);
                                wrong += step >= 0 && step != pixel[channel] ? 1 : 0;
                            }
                            wrong += pixel[3] != 255 ? 1 : 0;
                        }
                    }
                    EXPECT_EQ(wrong, 0) << av_get_pix_fmt_name(format) << " " << item.matrix
                                        << (item.fullRange ? " full " : " video ") << size.width() << "x"
                                        << size.height() << ", " << threads << " threads";
                }
            }
        }
    }
}

// Rows of odd widths end in scalar pixels after vectorised ones: every kernel gives the scalar kernel's bytes for
// every sample triple, so no seam shows.
TEST(ColourConversionTest, EveryVectorisedKernelGivesTheScalarKernelsBytesForEverySampleTriple)
{
    using platform::media::detail::ChromaWidth;
    using platform::media::detail::YuvToBgraKernel;
    constexpr int width = 512; // chroma sample i (its V) covers pixels 2i and 2i + 1, or pixel i at full width
    std::array<uint8_t, width> y {};
    std::array<uint8_t, width> u {};
    std::array<uint8_t, width> v {};
    std::array<uint8_t, width * 4> vectorised {};
    std::array<uint8_t, width * 4> scalar {};
    for (const ChromaWidth chromaWidth : { ChromaWidth::half, ChromaWidth::full }) {
        const int covered = chromaWidth == ChromaWidth::full ? 1 : 2;
        // Each V value over two pixels either way: sample i, or samples 2i and 2i + 1.
        for (std::size_t index = 0; index < v.size(); ++index) {
            v[index] = static_cast<uint8_t>(covered == 2 ? index : index / 2);
        }
        for (const YuvToBgraKernel kernel : platform::media::detail::vectorisedYuvToBgraKernels()) {
            for (const ExactCase& item : exactCases) {
                const auto terms = platform::media::detail::yuvToBgraTerms({ item.matrix, item.fullRange });
                int differing = 0;
                for (int chroma = 0; chroma < 256; ++chroma) {
                    u.fill(static_cast<uint8_t>(chroma));
                    // Over the shifts every chroma sample meets every luma sample.
                    for (int shift = 0; shift < 128; ++shift) {
                        for (int column = 0; column < width; ++column) {
                            y[static_cast<std::size_t>(column)] = static_cast<uint8_t>(column + 2 * shift);
                        }
                        EXPECT_EQ(platform::media::detail::yuvToBgraRowVectorised(
                                      kernel, terms, y.data(), u.data(), v.data(), vectorised.data(), width, chromaWidth),
                            width);
                        platform::media::detail::yuvToBgraRowScalar(
                            terms, y.data(), u.data(), v.data(), scalar.data(), 0, width, chromaWidth);
                        differing += vectorised == scalar ? 0 : 1;
                    }
                }
                EXPECT_EQ(differing, 0) << (kernel == YuvToBgraKernel::avx2 ? "AVX2 " : "SSE2 ") << item.matrix
                                        << (item.fullRange ? " full" : " video")
                                        << (chromaWidth == ChromaWidth::full ? ", full chroma width" : "");
            }
        }
    }
}

TEST(ColourConversionTest, RgbBecomesYuvRoundedExactlyWithChromaTheMeanOfItsPixels)
{
    for (const ExactCase& item : exactCases) {
        for (const AVPixelFormat format : { AV_PIX_FMT_RGBA, AV_PIX_FMT_BGRA }) {
            for (const int threads : { 1, 0 }) {
                const QSize size(34, 6);
                const FramePtr rgb = randomPicture(format, size, 5);
                PictureConverter converter(format, size, AV_PIX_FMT_YUV420P, size, threads);
                converter.setYuvColour({ item.matrix, item.fullRange });
                const FramePtr yuv = makePicture(AV_PIX_FMT_YUV420P, size);
                converter.convert(*rgb, *yuv);
                const double green = 1 - item.red - item.blue;
                const double lumaScale = item.fullRange ? 1.0 : 219.0 / 255.0;
                const double chromaScale = item.fullRange ? 1.0 : 224.0 / 255.0;
                const double lumaOffset = item.fullRange ? 0 : 16;
                const int redAt = format == AV_PIX_FMT_RGBA ? 0 : 2;
                const auto component = [&](int x, int y, int index) {
                    return static_cast<double>(rgb->data[0][y * rgb->linesize[0] + x * 4 + index]);
                };
                const auto lumaOf = [&](int x, int y) {
                    return item.red * component(x, y, redAt) + green * component(x, y, 1)
                        + item.blue * component(x, y, 2 - redAt);
                };
                int wrong = 0;
                for (int y = 0; y < size.height(); ++y) {
                    for (int x = 0; x < size.width(); ++x) {
                        const int step = nearestStep(lumaOffset + lumaScale * lumaOf(x, y));
                        wrong += step >= 0 && step != yuv->data[0][y * yuv->linesize[0] + x] ? 1 : 0;
                    }
                }
                for (int y = 0; y < size.height(); y += 2) {
                    for (int x = 0; x < size.width(); x += 2) {
                        double luma = 0;
                        double red = 0;
                        double blue = 0;
                        for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }) {
                            luma += lumaOf(x + dx, y + dy) / 4;
                            red += component(x + dx, y + dy, redAt) / 4;
                            blue += component(x + dx, y + dy, 2 - redAt) / 4;
                        }
                        const int u = nearestStep(128 + chromaScale * (blue - luma) / (2 * (1 - item.blue)));
                        const int v = nearestStep(128 + chromaScale * (red - luma) / (2 * (1 - item.red)));
                        wrong += u >= 0 && u != yuv->data[1][y / 2 * yuv->linesize[1] + x / 2] ? 1 : 0;
                        wrong += v >= 0 && v != yuv->data[2][y / 2 * yuv->linesize[2] + x / 2] ? 1 : 0;
                    }
                }
                EXPECT_EQ(wrong, 0) << item.matrix << (item.fullRange ? " full " : " video ")
                                    << av_get_pix_fmt_name(format) << ", " << threads << " threads";
            }
        }
    }
}

} // namespace

// Whole blocks go through the vectorised path, the blocks past them and short ones at the bottom edge through the
// scalar loop: both give each reduced sample the rounded mean of its block.
TEST(ColourConversionTest, BoxReducedRowsAreTheRoundedMeansOfTheirBlocks)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::array<std::array<uint8_t, 80>, 4> rows {};
    for (auto& row : rows) {
        std::generate(row.begin(), row.end(), [&] { return static_cast<uint8_t>(byte(random)); });
    }
    const std::array<const uint8_t*, 4> starts { rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data() };
    for (const int factor : { 2, 4 }) {
        for (int rowCount = 1; rowCount <= factor; ++rowCount) {
            for (const int width : { 1, 2, 3, 15, 16, 17, 31, 33, 64, 79 }) {
                std::array<uint8_t, 80> reduced {};
                platform::media::detail::boxReducedRow(starts.data(), rowCount, factor, width, reduced.data());
                const int samples = (width + factor - 1) / factor;
                for (int sample = 0; sample < samples; ++sample) {
                    int sum = 0;
                    int count = 0;
                    for (int row = 0; row < rowCount; ++row) {
                        for (int column = sample * factor; column < std::min(width, sample * factor + factor); ++column) {
                            sum += rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                            ++count;
                        }
                    }
                    // Halves round up.
                    EXPECT_EQ(reduced[static_cast<std::size_t>(sample)], (sum + count / 2) / count)
                        << "factor " << factor << ", " << rowCount << " rows, width " << width << ", sample " << sample;
                }
            }
        }
    }
}

// A picture reduced 2 or 4 times each way while converted: each pixel is the scalar conversion of the rounded
// means of the luma and of the chroma samples its block covers, odd sides included.
TEST(ColourConversionTest, ReducedConversionConvertsTheMeansOfEachBlock)
{
    using platform::media::detail::ChromaWidth;
    const YuvColour colour { SWS_CS_ITU709, false };
    const auto terms = platform::media::detail::yuvToBgraTerms(colour);
    for (const AVPixelFormat format : { AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV444P }) {
        const int subsampling = format == AV_PIX_FMT_YUV420P ? 2 : 1;
        for (const int reduction : { 2, 4 }) {
            for (const QSize size : { QSize(1, 1), QSize(7, 5), QSize(33, 17), QSize(64, 36), QSize(67, 19) }) {
                for (const int threads : { 1, 0 }) {
                    const FramePtr yuv = randomPicture(format, size, 23);
                    const QSize reduced = platform::media::detail::reducedSize(size, reduction);
                    PictureConverter converter(format, size, reduced, reduction, threads);
                    converter.setYuvColour(colour);
                    const FramePtr bgra = makePicture(AV_PIX_FMT_BGRA, reduced);
                    converter.convert(*yuv, *bgra);
                    // The rounded mean of a plane's block at (x, y) of `side` samples, clipped to the plane.
                    const auto mean = [&](int plane, int x, int y, int side, QSize planeSize) {
                        int sum = 0;
                        int count = 0;
                        for (int row = y * side; row < std::min(planeSize.height(), y * side + side); ++row) {
                            for (int column = x * side; column < std::min(planeSize.width(), x * side + side); ++column) {
                                sum += yuv->data[plane][row * yuv->linesize[plane] + column];
                                ++count;
                            }
                        }
                        return static_cast<uint8_t>((sum + count / 2) / count);
                    };
                    const QSize chromaSize((size.width() + subsampling - 1) / subsampling,
                        (size.height() + subsampling - 1) / subsampling);
                    int wrong = 0;
                    for (int y = 0; y < reduced.height(); ++y) {
                        for (int x = 0; x < reduced.width(); ++x) {
                            const uint8_t luma = mean(0, x, y, reduction, size);
                            const uint8_t u = mean(1, x, y, reduction / subsampling, chromaSize);
                            const uint8_t v = mean(2, x, y, reduction / subsampling, chromaSize);
                            std::array<uint8_t, 4> expected {};
                            platform::media::detail::yuvToBgraRowScalar(
                                terms, &luma, &u, &v, expected.data(), 0, 1, ChromaWidth::full);
                            wrong += std::memcmp(expected.data(), bgra->data[0] + y * bgra->linesize[0] + x * 4, 4) != 0;
                        }
                    }
                    EXPECT_EQ(wrong, 0) << av_get_pix_fmt_name(format) << " reduced " << reduction << " from "
                                        << size.width() << "x" << size.height() << ", " << threads << " threads";
                }
            }
        }
    }
}
