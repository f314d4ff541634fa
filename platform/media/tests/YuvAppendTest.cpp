#include "MediaTestClips.hpp"

#include "PictureConverter.hpp"

#include <platform/media/MediaError.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/SequentialYuvReader.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::media;
using platform::media::detail::FramePtr;
using platform::media::detail::PictureConverter;

namespace {

// Of an even size whose rows the frame buffers pad, so that strides other than the width are read right.
const QSize pictureSize(100, 60);

FramePtr pictureOf(AVPixelFormat format)
{
    return detail::makePicture(format, pictureSize);
}

// Frame `index` of a moving test card in `colour`: saturated bars over a diagonal ramp, shifted by the index, so
// that a matrix or range read wrongly shows and so does a frame out of place.
FramePtr testCard(int index, detail::YuvColour colour)
{
    const FramePtr rgba = pictureOf(AV_PIX_FMT_RGBA);
    static constexpr uint8_t bars[][3]
        = { { 255, 255, 255 }, { 255, 255, 0 }, { 0, 255, 255 }, { 0, 255, 0 }, { 255, 0, 255 }, { 255, 0, 0 },
              { 0, 0, 255 }, { 16, 16, 16 } };
    for (int y = 0; y < pictureSize.height(); ++y) {
        for (int x = 0; x < pictureSize.width(); ++x) {
            uint8_t* pixel = rgba->data[0] + y * rgba->linesize[0] + x * 4;
            if (y < pictureSize.height() / 2) {
                const auto& bar = bars[((x + index * 4) / 13) % 8];
                std::copy(bar, bar + 3, pixel);
            } else {
                const int ramp = ((x + y) * 255 / (pictureSize.width() + pictureSize.height()) + index * 9) % 256;
                pixel[0] = static_cast<uint8_t>(ramp);
                pixel[1] = static_cast<uint8_t>(255 - ramp);
                pixel[2] = static_cast<uint8_t>(ramp / 2 + 64);
            }
            pixel[3] = 255;
        }
    }
    PictureConverter intoYuv(AV_PIX_FMT_RGBA, pictureSize, AV_PIX_FMT_YUV420P, pictureSize);
    intoYuv.setYuvColour(colour);
    FramePtr yuv = pictureOf(AV_PIX_FMT_YUV420P);
    intoYuv.convert(*rgba, *yuv);
    return yuv;
}

YuvPlanes planesOf(const AVFrame& frame, YuvMatrix matrix, bool fullRange)
{
    YuvPlanes planes;
    planes.size = pictureSize;
    for (std::size_t plane = 0; plane < 3; ++plane) {
        planes.data.at(plane) = reinterpret_cast<const std::byte*>(frame.data[plane]);
        planes.bytesPerRow.at(plane) = frame.linesize[plane];
    }
    planes.matrix = matrix;
    planes.fullRange = fullRange;
    return planes;
}

// Peak signal-to-noise ratio of the colour channels of two BGRA pictures, in dB.
double psnr(const uint8_t* expected, int expectedStride, const platform::gpu::PixelBuffer& actual)
{
    double squares = 0;
    for (int y = 0; y < pictureSize.height(); ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(actual.baseAddress()) + y * actual.bytesPerRow();
        for (int x = 0; x < pictureSize.width() * 4; ++x) {
            if (x % 4 != 3) {
                const double difference = expected[y * expectedStride + x] - row[x];
                squares += difference * difference;
            }
        }
    }
    const double mean = squares / (pictureSize.width() * pictureSize.height() * 3.0);
    return mean <= 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

MovieWriterSettings movieOf(const std::filesystem::path& path, VideoCodec codec)
{
    MovieWriterSettings settings;
    settings.outputPath = path;
    settings.codec = codec;
    settings.size = pictureSize;
    settings.preset = "ultrafast";
    return settings;
}

// Decoded frames handed over as planes come back as they were shown, whether the encoder takes the planes as
// they are (BT.709, video range) or they are converted from another matrix or range first.
TEST(YuvAppendTest, PlanesComeBackAsTheirPicturesInEveryMatrixAndRange)
{
    const struct {
        const char* name;
        VideoCodec codec;
        YuvMatrix matrix;
        bool fullRange;
    } cases[] = {
        { "h264_bt709_video", VideoCodec::h264, YuvMatrix::bt709, false },
        { "h264_bt709_full", VideoCodec::h264, YuvMatrix::bt709, true },
        { "h264_bt601_video", VideoCodec::h264, YuvMatrix::bt601, false },
        { "h264_bt601_full", VideoCodec::h264, YuvMatrix::bt601, true },
        { "hevc_bt709_video", VideoCodec::hevc, YuvMatrix::bt709, false },
        { "prores4444_bt709_video", VideoCodec::prores4444, YuvMatrix::bt709, false },
        { "prores4444_bt601_full", VideoCodec::prores4444, YuvMatrix::bt601, true },
    };
    constexpr int frameCount = 6;
    for (const auto& c : cases) {
        const detail::YuvColour colour = detail::yuvColour(c.matrix, c.fullRange);
        media_test::ScratchFolder folder;
        MovieWriter writer(movieOf(folder.file("planes.mov"), c.codec));
        std::vector<FramePtr> shown;
        for (int index = 0; index < frameCount; ++index) {
            const FramePtr card = testCard(index, colour);
            ASSERT_GT(card->linesize[0], pictureSize.width());
            ASSERT_TRUE(writer.appendYuvVideoFrameRetrying(planesOf(*card, c.matrix, c.fullRange), index / 30.0, 1000))
                << c.name;
            // What the planes show: the exact conversion in their own matrix and range.
            PictureConverter intoBgra(AV_PIX_FMT_YUV420P, pictureSize, AV_PIX_FMT_BGRA, pictureSize);
            intoBgra.setYuvColour(colour);
            shown.push_back(pictureOf(AV_PIX_FMT_BGRA));
            intoBgra.convert(*card, *shown.back());
        }
        const auto path = writer.finish();
        EXPECT_EQ(writer.writtenFrameCount(), frameCount) << c.name;

        SequentialFrameReader reader(path);
        for (int index = 0; index < frameCount; ++index) {
            const auto frame = reader.frame(index / 30.0 + 0.001);
            ASSERT_TRUE(frame) << c.name << " " << index;
            const AVFrame& expected = *shown[static_cast<std::size_t>(index)];
            EXPECT_GT(psnr(expected.data[0], expected.linesize[0], *frame->pixels), 34.0) << c.name << " " << index;
        }
    }
}

TEST(YuvAppendTest, PlanesOfAnotherSizeOrShortRowsAreRefusedAndTimesMustMoveForward)
{
    media_test::ScratchFolder folder;
    MovieWriter writer(movieOf(folder.file("refused.mov"), VideoCodec::h264));
    const FramePtr card = testCard(0, detail::yuvColour(YuvMatrix::bt709, false));
    const YuvPlanes good = planesOf(*card, YuvMatrix::bt709, false);
    ASSERT_TRUE(writer.appendYuvVideoFrameRetrying(good, 0.1, 1000));
    EXPECT_FALSE(writer.appendYuvVideoFrameRetrying(good, 0.1, 1));

    YuvPlanes otherSize = good;
    otherSize.size = QSize(pictureSize.width() - 2, pictureSize.height());
    YuvPlanes shortLuma = good;
    shortLuma.bytesPerRow[0] = pictureSize.width() - 1;
    YuvPlanes shortChroma = good;
    shortChroma.bytesPerRow[2] = pictureSize.width() / 2 - 1;
    YuvPlanes missingPlane = good;
    missingPlane.data[1] = nullptr;
    const std::pair<const char*, YuvPlanes> refused[]
        = { { "other size", otherSize }, { "short luma rows", shortLuma }, { "short chroma rows", shortChroma },
              { "missing plane", missingPlane } };
    for (const auto& [name, planes] : refused) {
        try {
            writer.appendYuvVideoFrameRetrying(planes, 1.0, 1);
            ADD_FAILURE() << name << " was taken";
        } catch (const MediaException& error) {
            EXPECT_EQ(error.code(), MediaError::invalidDimensions) << name;
        }
    }
    writer.finish();
    EXPECT_EQ(writer.writtenFrameCount(), 1);
}

// Premultiplied rows over a picture, written losslessly: where the rows are transparent the picture's samples come
// back unchanged (colours outside the RGB gamut too), where they are opaque red the movie shows red in its own
// matrix; the movie is tagged with that matrix, and the reader hands the decoder's planes back in it.
TEST(YuvAppendTest, RowsOverPlanesKeepThePlanesWhereTransparentInTheMoviesOwnMatrix)
{
    for (const YuvMatrix matrix : { YuvMatrix::bt709, YuvMatrix::bt601 }) {
        media_test::ScratchFolder folder;
        MovieWriterSettings settings = movieOf(folder.file("over.mov"), VideoCodec::h264);
        settings.crf = 0; // lossless
        settings.matrix = matrix;
        MovieWriter writer(settings);
        // Saturated chroma under a mid grey: far outside what RGB can hold.
        const FramePtr below = testCard(0, detail::yuvColour(matrix, false));
        std::fill_n(below->data[0], below->linesize[0] * pictureSize.height(), uint8_t { 120 });
        for (int row = 0; row < pictureSize.height() / 2; ++row) {
            std::fill_n(below->data[1] + row * below->linesize[1], pictureSize.width() / 2, uint8_t { 20 });
            std::fill_n(below->data[2] + row * below->linesize[2], pictureSize.width() / 2, uint8_t { 235 });
        }
        // The right half opaque red, the left transparent.
        const FramePtr rows = pictureOf(AV_PIX_FMT_RGBA);
        for (int y = 0; y < pictureSize.height(); ++y) {
            for (int x = 0; x < pictureSize.width(); ++x) {
                const bool opaque = x >= pictureSize.width() / 2;
                const uint8_t pixel[4] = { uint8_t(opaque ? 255 : 0), 0, 0, uint8_t(opaque ? 255 : 0) };
                std::copy(pixel, pixel + 4, rows->data[0] + y * rows->linesize[0] + x * 4);
            }
        }
        for (int index = 0; index < 3; ++index) {
            ASSERT_TRUE(writer.appendRGBAOverYuvVideoFrameRetrying(reinterpret_cast<const std::byte*>(rows->data[0]),
                rows->linesize[0], planesOf(*below, matrix, false), index / 30.0, 1000));
        }
        try {
            const YuvMatrix other = matrix == YuvMatrix::bt709 ? YuvMatrix::bt601 : YuvMatrix::bt709;
            writer.appendRGBAOverYuvVideoFrameRetrying(reinterpret_cast<const std::byte*>(rows->data[0]),
                rows->linesize[0], planesOf(*below, other, false), 1.0, 1);
            ADD_FAILURE() << "planes in another matrix were taken";
        } catch (const MediaException& error) {
            EXPECT_EQ(error.code(), MediaError::invalidState);
        }
        const auto path = writer.finish();

        SequentialYuvReader reader(path);
        EXPECT_EQ(reader.naturalSize(), pictureSize);
        const auto picture = reader.picture(1 / 30.0 + 0.001);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->time, 1 / 30.0, 1e-3);
        EXPECT_EQ(reader.picture(1 / 30.0 + 0.01), picture); // the same picture while within it
        EXPECT_EQ(picture->planes.matrix, matrix);
        EXPECT_FALSE(picture->planes.fullRange);
        const auto sample = [&](int plane, int x, int y) {
            return static_cast<int>(picture->planes.data.at(static_cast<std::size_t>(plane))[y
                * picture->planes.bytesPerRow.at(static_cast<std::size_t>(plane)) + x]);
        };
        // Pure red in video range: Y 63, Cb 102, Cr 240 in BT.709; Y 81, Cb 90, Cr 240 in BT.601.
        const std::array<int, 3> red = matrix == YuvMatrix::bt709 ? std::array { 63, 102, 240 } : std::array { 81, 90, 240 };
        for (const int y : { 0, pictureSize.height() - 1 }) {
            EXPECT_EQ(sample(0, 10, y), 120);
            EXPECT_EQ(sample(1, 5, y / 2), 20);
            EXPECT_EQ(sample(2, 5, y / 2), 235);
            EXPECT_EQ(sample(0, pictureSize.width() - 10, y), red[0]);
            EXPECT_EQ(sample(1, pictureSize.width() / 2 - 5, y / 2), red[1]);
            EXPECT_EQ(sample(2, pictureSize.width() / 2 - 5, y / 2), red[2]);
        }
    }
}

// A clip whose pictures are neither 8-bit 4:2:0 nor 8-bit 4:4:4 (here 10-bit 4:4:4 with alpha) has no planes to
// hand on.
TEST(YuvAppendTest, TheYuvReaderRefusesPicturesOfOtherLayouts)
{
    media_test::ScratchFolder folder;
    MovieWriter writer(movieOf(folder.file("prores.mov"), VideoCodec::prores4444));
    const FramePtr card = testCard(0, detail::yuvColour(YuvMatrix::bt709, false));
    ASSERT_TRUE(writer.appendYuvVideoFrameRetrying(planesOf(*card, YuvMatrix::bt709, false), 0, 1000));
    SequentialYuvReader reader(writer.finish());
    try {
        (void)reader.picture(0);
        ADD_FAILURE() << "10-bit planes were handed on";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::unsupportedCodec);
    }
}

} // namespace
