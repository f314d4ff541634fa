#include "MediaTestClips.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/MovieWriter.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

struct RoundTrip {
    const char* name;
    VideoCodec codec;
    MovieContainer container;
    int alpha;
    int tolerance; // per channel after the lossy round trip
};

class MovieWriterRoundTripTest : public ::testing::TestWithParam<RoundTrip> { };

TEST_P(MovieWriterRoundTripTest, FramesComeBackInOrderWithTheirColours)
{
    const RoundTrip& trip = GetParam();
    media_test::ScratchFolder folder;
    media_test::ClipSpec spec;
    spec.codec = trip.codec;
    spec.container = trip.container;
    spec.alpha = trip.alpha;
    spec.frameCount = 6;
    spec.withTone = true;
    const std::string name = std::string("movie.") + (trip.container == MovieContainer::mov ? "mov" : "mp4");
    const auto path = media_test::writeClip(folder.file(name), spec);
    EXPECT_EQ(path, folder.file(name));
    EXPECT_EQ(folder.fileNames(), std::vector<std::string> { name }); // no temporary file left beside it

    const AssetProperties properties = probeAsset(path);
    EXPECT_TRUE(properties.playable);
    EXPECT_EQ(properties.naturalSize, QSize(64, 48));
    ASSERT_EQ(properties.audioTracks.size(), 1u);
    EXPECT_EQ(properties.audioTracks[0].sampleRate, 44100);

    SequentialFrameReader reader(path);
    for (int index = 0; index < spec.frameCount; ++index) {
        const auto frame = reader.frame(index / 30.0 + 0.001);
        ASSERT_TRUE(frame) << index;
        EXPECT_NEAR(frame->time, index / 30.0, 1e-3);
        const QColor color = media_test::centerColor(*frame->pixels);
        const QColor expected = media_test::frameColor(index);
        EXPECT_NEAR(color.red(), expected.red(), trip.tolerance) << index;
        EXPECT_NEAR(color.green(), expected.green(), trip.tolerance) << index;
        EXPECT_NEAR(color.blue(), expected.blue(), trip.tolerance) << index;
        EXPECT_NEAR(color.alpha(), trip.alpha, 2) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, MovieWriterRoundTripTest,
    ::testing::Values(RoundTrip { "h264_mov", VideoCodec::h264, MovieContainer::mov, 255, 6 },
        RoundTrip { "h264_mp4", VideoCodec::h264, MovieContainer::mp4, 255, 6 },
        RoundTrip { "hevc_mp4", VideoCodec::hevc, MovieContainer::mp4, 255, 6 },
        RoundTrip { "hevc_mov", VideoCodec::hevc, MovieContainer::mov, 255, 6 },
        RoundTrip { "prores4444_opaque", VideoCodec::prores4444, MovieContainer::mov, 255, 4 },
        // Half-transparent frames keep their alpha; colours are straight (not premultiplied).
        RoundTrip { "prores4444_alpha", VideoCodec::prores4444, MovieContainer::mov, 128, 4 }),
    [](const auto& info) { return std::string(info.param.name); });

MovieWriterSettings smallMovie(const std::filesystem::path& path)
{
    MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = QSize(64, 48);
    settings.preset = "ultrafast";
    return settings;
}

std::shared_ptr<platform::gpu::PixelBuffer> blankFrame(MovieWriter& writer)
{
    auto buffer = writer.pixelBufferPool()->createPixelBuffer().buffer;
    std::fill(buffer->baseAddress(), buffer->baseAddress() + buffer->dataSize(), std::byte { 0x80 });
    return buffer;
}

TEST(MovieWriterTest, CancelledOrAbandonedWritesLeaveNoFile)
{
    media_test::ScratchFolder folder;
    {
        MovieWriter writer(smallMovie(folder.file("cancelled.mov")));
        ASSERT_TRUE(writer.appendVideoFrameRetrying(blankFrame(writer), 0.0, 1000));
        writer.cancel();
        writer.cancel(); // a second cancel does nothing
        EXPECT_THROW(writer.appendVideoFrame(blankFrame(writer), 1.0), MediaException);
        EXPECT_THROW(writer.finish(), MediaException);
    }
    {
        MovieWriter writer(smallMovie(folder.file("abandoned.mov")));
        ASSERT_TRUE(writer.appendVideoFrameRetrying(blankFrame(writer), 0.0, 1000));
    } // destroyed without finishing
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST(MovieWriterTest, RefusesFramesThatDoNotMoveForwardOrDoNotFit)
{
    media_test::ScratchFolder folder;
    MovieWriter writer(smallMovie(folder.file("order.mov")));
    ASSERT_TRUE(writer.appendVideoFrameRetrying(blankFrame(writer), 0.5, 1000));
    EXPECT_FALSE(writer.appendVideoFrame(blankFrame(writer), 0.5));
    EXPECT_FALSE(writer.appendVideoFrame(blankFrame(writer), 0.2));
    // Waiting could not help a frame out of order: it is dropped at once, not after an hour of retries.
    EXPECT_FALSE(writer.appendVideoFrameRetrying(blankFrame(writer), 0.3, 2, std::chrono::hours(1)));
    EXPECT_EQ(writer.droppedFrameCount(), 1);
    auto wrongSize = platform::gpu::PixelBuffer::create(32, 32, platform::gpu::PixelBufferFormat::bgra32);
    try {
        writer.appendVideoFrame(wrongSize, 1.0);
        FAIL() << "a frame of another size was taken";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::invalidDimensions);
    }
    try {
        writer.appendAudioSamples(nullptr, 0);
        FAIL() << "sound was taken by a movie without a sound track";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::invalidState);
    }
    EXPECT_EQ(writer.finish(), folder.file("order.mov"));
}

TEST(MovieWriterTest, SettingsThatCannotBeWrittenAreRefusedUpFront)
{
    media_test::ScratchFolder folder;
    const auto settings = [&](auto change) {
        MovieWriterSettings value = smallMovie(folder.file("refused.mp4"));
        change(value);
        return value;
    };
    const struct {
        const char* name;
        MovieWriterSettings settings;
        MediaError error;
    } cases[] = {
        { "ProRes in mp4", settings([](auto& s) {
             s.codec = VideoCodec::prores4444;
             s.container = MovieContainer::mp4;
         }),
            MediaError::unsupportedCodec },
        { "odd width for 4:2:0", settings([](auto& s) { s.size = QSize(63, 48); }), MediaError::invalidDimensions },
        { "empty size", settings([](auto& s) { s.size = QSize(); }), MediaError::invalidDimensions },
        { "huge size", settings([](auto& s) { s.size = QSize(40000, 48); }), MediaError::invalidDimensions },
        { "no frame rate", settings([](auto& s) { s.frameRate = 0; }), MediaError::invalidState },
        { "missing folder", settings([&](auto& s) { s.outputPath = folder.file("no/such/folder/x.mov"); }),
            MediaError::writeFailed },
    };
    for (const auto& testCase : cases) {
        try {
            MovieWriter writer(testCase.settings);
            ADD_FAILURE() << testCase.name << " was accepted";
        } catch (const MediaException& error) {
            EXPECT_EQ(error.code(), testCase.error) << testCase.name << ": " << error.what();
        }
    }
    EXPECT_TRUE(folder.fileNames().empty());
}

// Read-backs hand RGBA rows, padded beyond the frame's width, which the writer converts as they are.
TEST(MovieWriterTest, RGBARowsAreConvertedWithTheirColours)
{
    const struct {
        const char* name;
        VideoCodec codec;
        int tolerance;
    } cases[] = { { "h264", VideoCodec::h264, 6 }, { "prores4444", VideoCodec::prores4444, 4 } };
    for (const auto& c : cases) {
        media_test::ScratchFolder folder;
        auto settings = smallMovie(folder.file("rows.mov"));
        settings.codec = c.codec;
        MovieWriter writer(settings);
        constexpr int bytesPerRow = 64 * 4 + 32;
        std::vector<std::byte> rows(static_cast<std::size_t>(bytesPerRow) * 48);
        for (int index = 0; index < 6; ++index) {
            const QColor color = media_test::frameColor(index);
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    auto* pixel = rows.data() + static_cast<std::ptrdiff_t>(y) * bytesPerRow + x * 4;
                    pixel[0] = std::byte(color.red());
                    pixel[1] = std::byte(color.green());
                    pixel[2] = std::byte(color.blue());
                    pixel[3] = std::byte(255);
                }
            }
            ASSERT_TRUE(writer.appendRGBAVideoFrameRetrying(rows.data(), bytesPerRow, index / 30.0, 1000)) << c.name;
        }
        EXPECT_FALSE(writer.appendRGBAVideoFrameRetrying(rows.data(), bytesPerRow, 0.0, 1)) << c.name; // not forward
        try {
            writer.appendRGBAVideoFrameRetrying(rows.data(), 63 * 4, 1.0, 1);
            ADD_FAILURE() << c.name << ": short rows were taken";
        } catch (const MediaException& error) {
            EXPECT_EQ(error.code(), MediaError::invalidDimensions) << c.name;
        }
        const auto path = writer.finish();
        EXPECT_EQ(writer.writtenFrameCount(), 6) << c.name;

        SequentialFrameReader reader(path);
        for (int index = 0; index < 6; ++index) {
            const auto frame = reader.frame(index / 30.0 + 0.001);
            ASSERT_TRUE(frame) << c.name << " " << index;
            const QColor color = media_test::centerColor(*frame->pixels);
            const QColor expected = media_test::frameColor(index);
            EXPECT_NEAR(color.red(), expected.red(), c.tolerance) << c.name << " " << index;
            EXPECT_NEAR(color.green(), expected.green(), c.tolerance) << c.name << " " << index;
            EXPECT_NEAR(color.blue(), expected.blue(), c.tolerance) << c.name << " " << index;
        }
    }
}

TEST(MovieWriterTest, FramesLentFromThePoolGoBackOnceEncoded)
{
    media_test::ScratchFolder folder;
    MovieWriter writer(smallMovie(folder.file("pool.mov")));
    for (int index = 0; index < 12; ++index) {
        ASSERT_TRUE(writer.appendVideoFrameRetrying(blankFrame(writer), index / 30.0, 1000));
    }
    writer.finish();
    EXPECT_EQ(writer.pixelBufferPool()->lentCount(), 0);
    EXPECT_EQ(writer.writtenFrameCount(), 12);
    EXPECT_EQ(writer.droppedFrameCount(), 0);
}

TEST(MovieWriterTest, AFrameWaitingForRoomGoesInWhenTheEncoderTakesTheOneBefore)
{
    media_test::ScratchFolder folder;
    MovieWriterSettings settings = smallMovie(folder.file("room.mov"));
    settings.videoQueueCapacity = 1;
    MovieWriter writer(settings);
    const std::vector<std::byte> rows(static_cast<std::size_t>(64 * 4) * 48, std::byte { 0x80 });
    // Each frame finds the queue full more often than not; the next try would be an hour later. Buffers and
    // RGBA rows take turns.
    for (int index = 0; index < 20; ++index) {
        const double time = index / 30.0;
        ASSERT_TRUE(index % 2 == 0
                ? writer.appendVideoFrameRetrying(blankFrame(writer), time, 2, std::chrono::hours(1))
                : writer.appendRGBAVideoFrameRetrying(rows.data(), 64 * 4, time, 2, std::chrono::hours(1)))
            << index;
    }
    writer.finish();
    EXPECT_EQ(writer.writtenFrameCount(), 20);
    EXPECT_EQ(writer.droppedFrameCount(), 0);
}

} // namespace
