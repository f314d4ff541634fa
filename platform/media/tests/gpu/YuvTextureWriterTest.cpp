#include "FrameSource.hpp"
#include "PictureConverter.hpp"
#include "YuvRgbRows.hpp"
#include "YuvTextureWriter.hpp"

#include <platform/gpu/Device.hpp>
#include <platform/media/MediaError.hpp>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace platform::media::detail;

namespace {

std::shared_ptr<platform::gpu::Texture> bgraTexture(int width, int height)
{
    platform::gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = platform::gpu::PixelFormat::bgra8Unorm;
    descriptor.width = width;
    descriptor.height = height;
    return platform::gpu::Texture::create(platform::gpu::Device::systemDefault(), descriptor);
}

FramePtr randomFrame(QSize size, AVColorSpace colorspace, AVColorRange range)
{
    FramePtr frame = makePicture(AV_PIX_FMT_YUV420P, size);
    frame->colorspace = colorspace;
    frame->color_range = range;
    std::mt19937 random(7);
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? size.height() : (size.height() + 1) / 2;
        for (int index = 0; index < rows * frame->linesize[plane]; ++index) {
            frame->data[plane][index] = static_cast<uint8_t>(random());
        }
    }
    return frame;
}

// What the texture must hold: the scalar kernel's bytes, row by row.
std::vector<uint8_t> scalarBytes(const AVFrame& frame)
{
    const YuvToBgraTerms terms = yuvToBgraTerms(yuvColour(frame));
    std::vector<uint8_t> bytes(static_cast<std::size_t>(frame.width) * frame.height * 4);
    for (int row = 0; row < frame.height; ++row) {
        yuvToBgraRowScalar(terms, frame.data[0] + row * frame.linesize[0], frame.data[1] + row / 2 * frame.linesize[1],
            frame.data[2] + row / 2 * frame.linesize[2], bytes.data() + static_cast<std::ptrdiff_t>(row) * frame.width * 4,
            0, frame.width);
    }
    return bytes;
}

} // namespace

// The texture a paused or playing movie shows holds the conversion's exact bytes: odd widths (vectorised and
// scalar pixels in a row), one band and many (the last one short), each matrix and range as tagged.
TEST(YuvTextureWriterTest, TheTextureHoldsTheScalarKernelsBytes)
{
    const struct {
        QSize size;
        AVColorSpace colorspace;
        AVColorRange range;
    } cases[] = {
        { { 37, 5 }, AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG },
        { { 640, 471 }, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG },
        { { 1920, 1080 }, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG },
        { { 2, 2 }, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG },
    };
    YuvTextureWriter writer; // one writer for all, as a player keeps it across frames of changing tags
    for (const auto& testCase : cases) {
        const FramePtr frame = randomFrame(testCase.size, testCase.colorspace, testCase.range);
        const auto texture = bgraTexture(testCase.size.width(), testCase.size.height());
        writer.write(*frame, *texture);
        std::vector<uint8_t> shown(static_cast<std::size_t>(testCase.size.width()) * testCase.size.height() * 4);
        texture->getBytes(shown.data(), testCase.size.width() * 4);
        EXPECT_TRUE(shown == scalarBytes(*frame)) << testCase.size.width() << "x" << testCase.size.height();
    }
}

TEST(YuvTextureWriterTest, FramesOfAnotherLayoutOrSizeAreRefused)
{
    YuvTextureWriter writer;
    const FramePtr frame = randomFrame({ 8, 8 }, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG);
    EXPECT_THROW(writer.write(*frame, *bgraTexture(8, 6)), platform::media::MediaException);
    const FramePtr rgba = makePicture(AV_PIX_FMT_RGBA, { 8, 8 });
    EXPECT_FALSE(YuvTextureWriter::accepts(*rgba));
    EXPECT_THROW(writer.write(*rgba, *bgraTexture(8, 8)), platform::media::MediaException);
}
