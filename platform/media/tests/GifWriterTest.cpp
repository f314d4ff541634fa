#include "MediaTestClips.hpp"

#include <platform/media/GifWriter.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform::media;
namespace gpu = platform::gpu;

namespace {

class GifWriterTest : public ::testing::TestWithParam<GifPalette> { };

TEST_P(GifWriterTest, WritesEveryFrameWithItsDelayAndLoopsForever)
{
    media_test::ScratchFolder folder;
    const QSize size(40, 30);
    const int delay = 7;
    GifWriter writer({ folder.file("anim.gif"), size, delay, GetParam() });
    for (int index = 0; index < 5; ++index) {
        writer.appendFrame(*media_test::solidFrame(size, media_test::frameColor(index)));
    }
    EXPECT_EQ(writer.frameCount(), 5);
    const auto path = writer.finish();
    EXPECT_EQ(folder.fileNames(), std::vector<std::string> { "anim.gif" });

    const std::string bytes = media_test::readBytes(path);
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    // The looping extension with a loop count of 0: forever.
    const auto loop = bytes.find("NETSCAPE2.0");
    ASSERT_NE(loop, std::string::npos);
    EXPECT_EQ(bytes.substr(loop + 11, 5), std::string("\x03\x01\x00\x00\x00", 5));

    SequentialFrameReader reader(path);
    for (int index = 0; index < 5; ++index) {
        const auto frame = reader.frame(index * delay / 100.0 + 0.001);
        ASSERT_TRUE(frame) << index;
        EXPECT_NEAR(frame->time, index * delay / 100.0, 1e-6) << index;
        EXPECT_EQ(media_test::frameIndexOf(media_test::centerColor(*frame->pixels)), index);
    }
    // Every graphic control block carries the delay.
    int controlBlocks = 0;
    for (auto at = bytes.find("\x21\xF9\x04"); at != std::string::npos; at = bytes.find("\x21\xF9\x04", at + 1)) {
        ++controlBlocks;
        const int centiseconds = static_cast<unsigned char>(bytes[at + 4]) | (static_cast<unsigned char>(bytes[at + 5]) << 8);
        EXPECT_EQ(centiseconds, delay);
    }
    EXPECT_EQ(controlBlocks, 5);
}

// A colourful frame (hue across, saturation down) with an opaque yellow block of 3000 pixels; outside the block
// the canvas is transparent when `clear`.
std::shared_ptr<gpu::PixelBuffer> yellowBlockFrame(QSize size, const QRect& block, bool clear)
{
    auto frame = gpu::PixelBuffer::create(size.width(), size.height(), gpu::PixelBufferFormat::bgra32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(frame->baseAddress())
            + static_cast<std::ptrdiff_t>(y) * frame->bytesPerRow();
        for (int x = 0; x < size.width(); ++x) {
            QColor color = QColor::fromHsvF(static_cast<float>(x) / static_cast<float>(size.width()),
                0.3F + 0.7F * static_cast<float>(y) / static_cast<float>(size.height()), 0.9F);
            if (block.contains(x, y)) {
                color = QColor(255, 230, 0);
            } else if (clear) {
                color = QColor(0, 0, 0, 0);
            }
            row[x * 4] = static_cast<std::uint8_t>(color.blue());
            row[x * 4 + 1] = static_cast<std::uint8_t>(color.green());
            row[x * 4 + 2] = static_cast<std::uint8_t>(color.red());
            row[x * 4 + 3] = static_cast<std::uint8_t>(color.alpha());
        }
    }
    return frame;
}

// Pixels of the block, but for its edge (where dithering spreads the picture's errors), that are not opaque and
// within a few levels of the block's yellow in every channel.
int strayPixels(const QImage& image, const QRect& block)
{
    int stray = 0;
    const QRect inner = block.adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool close = std::abs(pixel.red() - 255) <= 8 && std::abs(pixel.green() - 230) <= 8
                && pixel.blue() <= 8 && pixel.alpha() == 255;
            stray += close ? 0 : 1;
        }
    }
    return stray;
}

// A yellow block over a transparent canvas, then over a colourful picture: the block stays yellow and the canvas
// around it what it is in every frame, however the decoder composes the frames (the preview's reader and the movie
// decoder).
TEST_P(GifWriterTest, AFlatColourAndTheCanvasStayThemselvesWhenAPictureComesAroundThem)
{
    media_test::ScratchFolder folder;
    const QSize size(160, 120);
    const QRect block(40, 30, 60, 50);
    GifWriter writer({ folder.file("block.gif"), size, 10, GetParam() });
    constexpr int frames = 6;
    auto clear = [](int index) { return index < 3; };
    for (int index = 0; index < frames; ++index) {
        writer.appendFrame(*yellowBlockFrame(size, block, clear(index)));
    }
    const auto path = writer.finish();

    QImageReader reader(QString::fromStdString(path.string()));
    SequentialFrameReader decoder(path);
    for (int index = 0; index < frames; ++index) {
        SCOPED_TRACE(index);
        const QImage shown = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(strayPixels(shown, block), 0) << "as the preview shows it";
        const auto decoded = decoder.frame(index * 0.1 + 0.001);
        ASSERT_TRUE(decoded);
        const gpu::PixelBuffer& pixels = *decoded->pixels;
        const QImage image(reinterpret_cast<const uchar*>(pixels.baseAddress()), pixels.width(), pixels.height(),
            static_cast<qsizetype>(pixels.bytesPerRow()), QImage::Format_ARGB32);
        EXPECT_EQ(strayPixels(image, block), 0) << "as a movie decoder composes it";
        for (const QPoint outside : { QPoint(5, 5), QPoint(150, 110) }) {
            EXPECT_EQ(shown.pixelColor(outside).alpha(), clear(index) ? 0 : 255) << "as the preview shows it";
            EXPECT_EQ(image.pixelColor(outside).alpha(), clear(index) ? 0 : 255) << "as a movie decoder composes it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, GifWriterTest, ::testing::Values(GifPalette::perFile, GifPalette::perFrame),
    [](const auto& info) { return info.param == GifPalette::perFile ? std::string("perFile") : std::string("perFrame"); });

TEST(GifWriterErrorsTest, RefusesBadInputAndLeavesNoFile)
{
    media_test::ScratchFolder folder;
    const QSize size(16, 16);
    EXPECT_THROW(GifWriter({ folder.file("a.gif"), size, 0, GifPalette::perFile }), MediaException);
    EXPECT_THROW(GifWriter({ folder.file("b.gif"), QSize(0, 16), 5, GifPalette::perFile }), MediaException);
    {
        GifWriter writer({ folder.file("c.gif"), size, 5, GifPalette::perFrame });
        EXPECT_THROW(writer.appendFrame(*media_test::solidFrame(QSize(8, 8), Qt::red)), MediaException);
        EXPECT_THROW(writer.finish(), MediaException); // no frames
    }
    {
        GifWriter writer({ folder.file("d.gif"), size, 5, GifPalette::perFile });
        writer.appendFrame(*media_test::solidFrame(size, Qt::red));
        writer.cancel();
    }
    {
        GifWriter writer({ folder.file("e.gif"), size, 5, GifPalette::perFile });
        writer.appendFrame(*media_test::solidFrame(size, Qt::red));
    } // destroyed without finishing
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST(GifWriterErrorsTest, CancelOrAFailedFinishLeavesNoFileWhileTheWriterLives)
{
    const QSize size(16, 16);
    for (const bool cancel : { true, false }) {
        media_test::ScratchFolder folder;
        GifWriter writer({ folder.file("f.gif"), size, 5, GifPalette::perFile });
        if (cancel) {
            writer.appendFrame(*media_test::solidFrame(size, Qt::red));
            writer.cancel();
        } else {
            EXPECT_THROW(writer.finish(), MediaException); // no frames
        }
        EXPECT_TRUE(folder.fileNames().empty()) << cancel;
    }
}

} // namespace
