#include "MediaTestClips.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

using namespace platform::media;

namespace {

// Three frames of 64 x 48, blue with a red block in the top-left corner of the picture as stored.
std::filesystem::path writeMarkedClip(const std::filesystem::path& path)
{
    MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = QSize(64, 48);
    settings.preset = "ultrafast";
    MovieWriter writer(settings);
    for (int index = 0; index < 3; ++index) {
        auto frame = writer.pixelBufferPool()->createPixelBuffer().buffer;
        for (int y = 0; y < 48; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(
                frame->baseAddress() + static_cast<std::ptrdiff_t>(y) * frame->bytesPerRow());
            for (int x = 0; x < 64; ++x) {
                const bool marker = x < 16 && y < 16;
                row[4 * x] = marker ? 0 : 255;
                row[4 * x + 1] = 0;
                row[4 * x + 2] = marker ? 255 : 0;
                row[4 * x + 3] = 255;
            }
        }
        EXPECT_TRUE(writer.appendVideoFrameRetrying(frame, index / 30.0, 1000));
    }
    return writer.finish();
}

// A portrait clip as phones record it: pictures stored on their side, with a display matrix that turns them
// upright. It probes as turned 270 degrees clockwise, and its frames drawn through the upright transform stand
// 48 wide and 64 high with the stored top-left corner at the bottom left.
TEST(DisplayMatrixTest, AClipTurnedByItsMatrixProbesAs270AndShowsUpright)
{
    media_test::ScratchFolder folder;
    const auto stored = writeMarkedClip(folder.file("stored.mov"));
    // Recorded by: ffmpeg -i stored.mov -c copy -metadata:s:v:0 rotate=90 turned.mov
    const auto turned
        = media_test::transcode(stored, folder.file("turned.mov"), { "-c", "copy", "-metadata:s:v:0", "rotate=90" });

    const AssetProperties properties = probeAsset(turned);
    EXPECT_EQ(properties.naturalSize, QSize(64, 48));
    EXPECT_EQ(properties.rotationDegrees, 270);
    EXPECT_EQ(properties.preferredTransform.mapRect(QRectF(0, 0, 64, 48)), QRectF(0, 0, 48, 64));

    SequentialFrameReader reader(turned);
    const auto frame = reader.frame(0.01);
    ASSERT_TRUE(frame);
    const QImage upright = frame->pixels->toImage().transformed(properties.preferredTransform);
    ASSERT_EQ(upright.size(), QSize(48, 64));
    EXPECT_TRUE(platform::testing::pixelMatches(upright, 6, 57, Qt::red, 40));
    EXPECT_TRUE(platform::testing::pixelMatches(upright, 6, 6, Qt::blue, 40));
    EXPECT_TRUE(platform::testing::pixelMatches(upright, 40, 57, Qt::blue, 40));
}

} // namespace
