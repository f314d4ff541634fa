#include "FrameSource.hpp"
#include "PictureConverter.hpp"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using platform::media::detail::FramePtr;
using platform::media::detail::PictureConverter;
using platform::media::detail::YuvColour;
using platform::media::detail::yuvColour;

FramePtr pictureOf(AVPixelFormat format, QSize size)
{
    FramePtr frame = platform::media::detail::makeFrame();
    frame->format = format;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        throw std::bad_alloc();
    }
    return frame;
}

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
    const FramePtr yuv = pictureOf(AV_PIX_FMT_YUV420P, size);
    std::memset(yuv->data[0], 81, static_cast<std::size_t>(yuv->linesize[0]) * 16);
    std::memset(yuv->data[1], 90, static_cast<std::size_t>(yuv->linesize[1]) * 8);
    std::memset(yuv->data[2], 240, static_cast<std::size_t>(yuv->linesize[2]) * 8);
    const auto greenOf = [&](int matrix) {
        PictureConverter converter(AV_PIX_FMT_YUV420P, size, AV_PIX_FMT_BGRA, size);
        converter.setYuvColour({ matrix, false });
        FramePtr bgra = pictureOf(AV_PIX_FMT_BGRA, size);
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
    const FramePtr rgba = pictureOf(AV_PIX_FMT_RGBA, size);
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
        const FramePtr source = pictureOf(AV_PIX_FMT_YUV420P, size);
        const FramePtr bgra = pictureOf(AV_PIX_FMT_BGRA, size);
        const FramePtr back = pictureOf(AV_PIX_FMT_YUV420P, size);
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

} // namespace
