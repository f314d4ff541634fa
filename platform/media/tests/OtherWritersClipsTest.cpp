#include "FrameSource.hpp"
#include "MediaTestClips.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/VideoDecoder.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::media;
using media_test::centerColor;
using media_test::frameIndexOf;

namespace {

// Clips as other writers make them, re-encoded by the ffmpeg command line from thirty frames of known colours.
struct OtherClip {
    const char* name;
    int frameRate;
    std::vector<std::string> arguments;
    bool throughPipe = false;
};

const OtherClip otherClips[] = {
    // Xvid in AVI packs each B-frame with the frame before it (a 1/10 time base, and frames that the decoder holds
    // back: they show later than their packets' timestamps, and the last one comes without a timestamp).
    { "packed.avi", 10, { "-c:v", "libxvid", "-bf", "2", "-g", "10", "-q:v", "2" } },
    // Matroska written to a pipe has no seek index (as browsers' and streamed recordings).
    { "indexless.webm", 30, { "-c:v", "libvpx", "-g", "10", "-crf", "4", "-b:v", "1M", "-f", "webm" }, true },
    // Ogg's Theora: a 1/30 time base.
    { "theora.ogv", 30, { "-c:v", "libtheora", "-g", "10", "-q:v", "10" } },
};

constexpr int clipFrameCount = 30;

struct ShownFrame {
    double time;
    int index;
};

class OtherWritersClipsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<media_test::ScratchFolder>();
        for (const OtherClip& clip : otherClips) {
            const auto source = media_test::writeClip(folder->file(std::string(clip.name) + ".source.mov"),
                { .frameCount = clipFrameCount, .frameRate = clip.frameRate });
            media_test::transcode(source, folder->file(clip.name), clip.arguments, clip.throughPipe);
        }
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::filesystem::path path(const OtherClip& clip) { return folder->file(clip.name); }

    static int indexOf(const std::optional<VideoFrame>& frame)
    {
        return frame ? frameIndexOf(centerColor(*frame->pixels)) : -1;
    }

    // Every frame the decoder gives, from the start, with the time it reports.
    static std::vector<ShownFrame> framesInOrder(const std::filesystem::path& file)
    {
        detail::FrameSource source(file, {});
        std::vector<ShownFrame> frames;
        while (const detail::FramePtr frame = source.next()) {
            const VideoFrame converted = source.convert(*frame);
            frames.push_back({ converted.time, frameIndexOf(centerColor(*converted.pixels)) });
        }
        return frames;
    }

    static inline std::unique_ptr<media_test::ScratchFolder> folder;
};

TEST_F(OtherWritersClipsTest, FramesComeInOrderOneIntervalApartUpToTheLast)
{
    for (const OtherClip& clip : otherClips) {
        const std::vector<ShownFrame> frames = framesInOrder(path(clip));
        ASSERT_GE(frames.size(), static_cast<std::size_t>(clipFrameCount - 1)) << clip.name;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            EXPECT_EQ(frames[index].index, static_cast<int>(index)) << clip.name << " frame " << index;
            if (index > 0) {
                EXPECT_NEAR(frames[index].time - frames[index - 1].time, 1.0 / clip.frameRate, 1e-3)
                    << clip.name << " frame " << index;
            }
        }
    }
}

TEST_F(OtherWritersClipsTest, EveryFrameAskedForByItsOwnTimeComesBackAsItself)
{
    for (const OtherClip& clip : otherClips) {
        const std::vector<ShownFrame> frames = framesInOrder(path(clip));
        for (const ShownFrame& frame : frames) {
            VideoDecoder fresh(path(clip));
            EXPECT_EQ(indexOf(fresh.frameAt(frame.time)), frame.index) << clip.name << " at " << frame.time;
            SequentialFrameReader reader(path(clip));
            EXPECT_EQ(indexOf(reader.frame(frame.time)), frame.index) << clip.name << " read at " << frame.time;
        }
        // Backwards, each request a seek.
        VideoDecoder reused(path(clip));
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
            EXPECT_EQ(indexOf(reused.frameAt(frame->time)), frame->index) << clip.name << " back at " << frame->time;
        }
    }
}

TEST_F(OtherWritersClipsTest, HalfAFrameBeforeAFrameShowsTheFrameBefore)
{
    for (const OtherClip& clip : otherClips) {
        const std::vector<ShownFrame> frames = framesInOrder(path(clip));
        const double halfFrame = 0.5 / clip.frameRate;
        for (std::size_t index = 1; index < frames.size(); ++index) {
            const double time = frames[index].time - halfFrame;
            VideoDecoder fresh(path(clip));
            EXPECT_EQ(indexOf(fresh.frameAt(time)), frames[index - 1].index) << clip.name << " at " << time;
        }
    }
}

TEST_F(OtherWritersClipsTest, AClipWithoutASeekIndexHasItsDurationAndSeeksToTheFramesAsked)
{
    const OtherClip& clip = otherClips[1];
    // The clip really lacks the index (Matroska's Cues element).
    const std::string bytes = media_test::readBytes(path(clip));
    ASSERT_EQ(bytes.find("\x1C\x53\xBB\x6B"), std::string::npos);

    // Nor does it name its duration: it is read from the packets.
    EXPECT_NEAR(probeAsset(path(clip)).duration, 1.0, 0.01);
    EXPECT_NEAR(VideoDecoder(path(clip)).duration(), 1.0, 0.01);

    const std::vector<double> times { 0.5, 0.1, 0.9, 0.0, 0.45, 0.2 };
    const auto extracted = extractFrames(path(clip), times, SeekTolerance::exact(), {}, {}, {});
    SequentialFrameReader reader(path(clip));
    for (std::size_t index = 0; index < times.size(); ++index) {
        const int expected = std::min(clipFrameCount - 1, static_cast<int>(times[index] * clip.frameRate + 1e-6));
        EXPECT_EQ(indexOf(extracted[index].frame), expected) << "extracted at " << times[index];
        EXPECT_EQ(indexOf(reader.frame(times[index])), expected) << "read at " << times[index];
        VideoDecoder nearest(path(clip));
        EXPECT_GE(indexOf(nearest.frameAt(times[index], SeekTolerance::infinite())), 0) << times[index];
    }
}

// AVIF keeps alpha as a grey track beside the colour track. Made from a clip of known colours at half opacity;
// the copy in MP4 marks the grey track as the default one.
TEST(OtherWritersAlphaTest, TheColourTrackIsThePictureAndTheGreyTrackItsAlpha)
{
    media_test::ScratchFolder folder;
    const auto source = media_test::writeClip(folder.file("source.mov"), { .frameCount = 10, .frameRate = 10 });
    const auto avif = media_test::transcode(source, folder.file("alpha.avif"),
        { "-filter_complex",
            "[0:v]format=rgba,colorchannelmixer=aa=0.5,split[c][a];[c]format=yuv420p[colour];"
            "[a]alphaextract,format=gray[alpha]",
            "-map", "[colour]", "-map", "[alpha]", "-c:v", "libaom-av1", "-cpu-used", "8", "-crf", "10" });
    const auto greyFirst = media_test::transcode(avif, folder.file("grey-default.mp4"),
        { "-map", "0", "-c", "copy", "-disposition:v:0", "0", "-disposition:v:1", "default" });
    for (const auto& path : { avif, greyFirst }) {
        VideoDecoder decoder(path);
        for (const auto& [time, index] : { std::pair { 0.0, 0 }, std::pair { 0.5, 5 }, std::pair { 0.25, 2 } }) {
            const auto frame = decoder.frameAt(time);
            ASSERT_TRUE(frame) << path.filename() << " at " << time;
            const QColor color = centerColor(*frame->pixels);
            EXPECT_EQ(frameIndexOf(color), index) << path.filename() << " at " << time;
            EXPECT_NEAR(color.alpha(), 128, 8) << path.filename() << " at " << time;
        }
    }
}

} // namespace
