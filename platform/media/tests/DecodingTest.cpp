#include "MediaTestClips.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/FrameExtractor.hpp>
#include <platform/media/GifWriter.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/VideoDecoder.hpp>

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

using namespace platform::media;
using media_test::centerColor;
using media_test::frameIndexOf;

namespace {

// Ten frames at 30 per second (frame i from i/30 s) with a tone, written once for the suite.
class DecodingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<media_test::ScratchFolder>();
        media_test::ClipSpec spec;
        spec.withTone = true;
        clip = media_test::writeClip(folder->file("clip.mov"), spec);
        // The same frames with B-frames: decoding order differs from presentation order.
        spec.preset = "medium";
        reorderedClip = media_test::writeClip(folder->file("reordered.mov"), spec);
        // Five seconds, for jumps far ahead.
        longClip = media_test::writeClip(folder->file("long.mov"), { .frameCount = 150 });
    }
    static void TearDownTestSuite() { folder.reset(); }

    static int indexOf(const std::optional<VideoFrame>& frame)
    {
        return frame ? frameIndexOf(centerColor(*frame->pixels)) : -1;
    }

    static inline std::unique_ptr<media_test::ScratchFolder> folder;
    static inline std::filesystem::path clip;
    static inline std::filesystem::path reorderedClip;
    static inline std::filesystem::path longClip;
};

TEST_F(DecodingTest, ProbeReportsTheClip)
{
    const AssetProperties properties = probeAsset(clip);
    EXPECT_TRUE(properties.playable);
    EXPECT_TRUE(properties.hasVideo);
    EXPECT_EQ(properties.naturalSize, QSize(64, 48));
    EXPECT_NEAR(properties.duration, 10.0 / 30.0, 0.03);
    EXPECT_NEAR(properties.nominalFrameRate, 30.0, 0.01);
    EXPECT_EQ(properties.rotationDegrees, 0);
    EXPECT_TRUE(properties.preferredTransform.isIdentity());
    ASSERT_EQ(properties.audioTracks.size(), 1u);
    EXPECT_EQ(properties.audioTracks[0].sampleRate, 44100);
    EXPECT_EQ(properties.audioTracks[0].channelCount, 2);
    EXPECT_FALSE(properties.isPicture);
}

TEST_F(DecodingTest, ProbeTellsPicturesFromMovies)
{
    // FFmpeg reads stills and GIFs as one-stream "movies"; callers that want movies only must know.
    const struct {
        const char* name;
        const char* format;
    } pictures[] = { { "still.jpg", "JPEG" }, { "still.png", "PNG" } };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::green);
        const std::filesystem::path path = folder->file(picture.name);
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), picture.format));
        EXPECT_TRUE(probeAsset(path).isPicture);
    }
    // An animated GIF from the project's own writer (no second process: fork and the thread sanitizer clash).
    const QSize gifSize(32, 24);
    GifWriter gif({ folder->file("animated.gif"), gifSize, 10, GifPalette::perFile });
    for (int index = 0; index < 5; ++index) {
        gif.appendFrame(*media_test::solidFrame(gifSize, media_test::frameColor(index)));
    }
    EXPECT_TRUE(probeAsset(gif.finish()).isPicture);
    EXPECT_FALSE(probeAsset(longClip).isPicture);
}

TEST(UprightTransformTest, MapsTheNaturalFrameOntoTheUprightFrameInThePositiveQuadrant)
{
    const QSize natural(64, 48);
    const struct {
        int degrees;
        QRectF upright;
        QPointF topLeftGoesTo;
    } cases[] = {
        { 0, { 0, 0, 64, 48 }, { 0, 0 } },
        { 90, { 0, 0, 48, 64 }, { 48, 0 } },
        { 180, { 0, 0, 64, 48 }, { 64, 48 } },
        { 270, { 0, 0, 48, 64 }, { 0, 64 } },
    };
    for (const auto& testCase : cases) {
        const QTransform transform = uprightTransform(testCase.degrees, natural);
        EXPECT_EQ(transform.mapRect(QRectF(QPointF(0, 0), QSizeF(natural))), testCase.upright) << testCase.degrees;
        EXPECT_EQ(transform.map(QPointF(0, 0)), testCase.topLeftGoesTo) << testCase.degrees;
    }
}

TEST_F(DecodingTest, ExactFrameAtATimeIsTheFrameOnScreen)
{
    const struct {
        double time;
        int frame;
    } cases[] = {
        { 0.0, 0 }, { 0.02, 0 }, { 1.0 / 30.0, 1 }, { 0.05, 1 }, { 0.2, 6 }, { 0.21, 6 }, { 0.32, 9 },
        { 5.0, 9 }, // after the end: the last frame stays
        { -1.0, 0 }, // before the start: the first frame
    };
    for (const auto& path : { clip, reorderedClip }) {
        for (const auto& testCase : cases) {
            VideoDecoder fresh(path);
            EXPECT_EQ(indexOf(fresh.frameAt(testCase.time)), testCase.frame)
                << path.filename() << ", fresh decoder at " << testCase.time;
        }
        // One decoder asked in a mixed order gives the same answers (seeking back, decoding on, repeating).
        VideoDecoder reused(path);
        for (const auto& testCase : cases) {
            EXPECT_EQ(indexOf(reused.frameAt(testCase.time)), testCase.frame)
                << path.filename() << ", reused decoder at " << testCase.time;
        }
    }
    VideoDecoder reused(clip);
    const auto frame = reused.frameAt(0.2);
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->time, 0.2, 1e-3);
    EXPECT_EQ(frame->pixels->width(), 64);
    EXPECT_EQ(frame->pixels->height(), 48);
    const QColor color = centerColor(*frame->pixels);
    const QColor expected = media_test::frameColor(6);
    EXPECT_NEAR(color.red(), expected.red(), 6);
    EXPECT_NEAR(color.green(), expected.green(), 6);
    EXPECT_NEAR(color.blue(), expected.blue(), 6);
    EXPECT_EQ(color.alpha(), 255);
}

TEST_F(DecodingTest, TimesBeyondEveryFrameOrNoNumberStillGiveAFrame)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double time;
        int frame;
    } cases[] = { { std::numeric_limits<double>::quiet_NaN(), 0 }, { infinity, 9 }, { -infinity, 0 }, { 1e300, 9 } };
    for (const auto& testCase : cases) {
        VideoDecoder decoder(clip);
        EXPECT_EQ(indexOf(decoder.frameAt(testCase.time)), testCase.frame) << testCase.time;
    }
}

TEST_F(DecodingTest, SeekToleranceTakesTheFirstFrameInsideTheWindow)
{
    // The clip has one key frame, at 0: decoding runs forward from it.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double time;
        SeekTolerance tolerance;
        int frame;
    } cases[] = {
        { 0.2, SeekTolerance::exact(), 6 },
        { 0.21, SeekTolerance::exact(), 6 },
        { 0.2, { infinity, infinity }, 0 }, // the key frame itself is close enough
        { 0.2, { 0.05, 0.0 }, 5 }, // [0.15, 0.2]: frame 5 at 0.1667 comes first
        { 0.21, { 0.0, 0.05 }, 7 }, // [0.21, 0.26]: frame 7 at 0.2333
        { 0.2, { 0.0, 0.0 }, 6 },
        { 0.3, { 0.0, 0.001 }, 9 }, // [0.3, 0.301] holds frame 9 at 0.3
        { 0.31, { 0.001, 0.001 }, 9 }, // nothing inside the window: the exact frame
    };
    for (const auto& testCase : cases) {
        VideoDecoder decoder(clip);
        EXPECT_EQ(indexOf(decoder.frameAt(testCase.time, testCase.tolerance)), testCase.frame)
            << testCase.time << " -" << testCase.tolerance.before << " +" << testCase.tolerance.after;
    }
}

TEST_F(DecodingTest, SequentialReadsGiveTheLatestFrameAtOrBeforeEachTime)
{
    const struct {
        double time;
        int frame;
    } steps[] = {
        { 0.0, 0 }, { 0.01, 0 }, { 1.0 / 30.0, 1 }, { 0.1, 3 }, { 0.1, 3 }, { 0.16, 4 }, { 0.3, 9 }, { 2.0, 9 },
        { 0.05, 1 }, // asked again from earlier: seeks back
        { 0.25, 7 },
    };
    for (const auto& path : { clip, reorderedClip }) {
        SequentialFrameReader reader(path);
        for (const auto& step : steps) {
            EXPECT_EQ(indexOf(reader.frame(step.time)), step.frame) << path.filename() << " at " << step.time;
        }
    }
}

TEST_F(DecodingTest, SequentialReadsJumpFarAheadAndBack)
{
    SequentialFrameReader reader(longClip);
    const struct {
        double time;
        int frame;
    } steps[] = { { 0.2, 6 }, { 4.1, 123 }, { 4.2, 126 }, { 1.0, 30 }, { 4.99, 149 }, { 9.0, 149 } };
    for (const auto& step : steps) {
        const auto frame = reader.frame(step.time);
        ASSERT_TRUE(frame) << step.time;
        EXPECT_NEAR(frame->time, step.frame / 30.0, 1e-6) << step.time;
        EXPECT_EQ(indexOf(frame), step.frame % 30) << step.time;
    }
}

TEST_F(DecodingTest, SequentialReaderReturnsTheSameFrameObjectWhileTheTimeStaysInsideIt)
{
    SequentialFrameReader reader(clip);
    const auto first = reader.frame(0.1);
    const auto again = reader.frame(0.11);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->pixels, again->pixels);
    const auto next = reader.frame(0.14);
    ASSERT_TRUE(next);
    EXPECT_NE(next->pixels, first->pixels);
}

// A frame asked again with another reduction is converted again at that size, and back.
TEST_F(DecodingTest, SequentialReaderServesTheFrameReducedAsAsked)
{
    SequentialFrameReader reader(clip);
    const QSize size = reader.outputSize();
    for (const int reduction : { 1, 2, 4, 1 }) {
        const auto frame = reader.frame(0.1, reduction);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->pixels->width(), (size.width() + reduction - 1) / reduction) << reduction;
        EXPECT_EQ(frame->pixels->height(), (size.height() + reduction - 1) / reduction) << reduction;
    }
}

// Reduced as far as the picture keeps a texel for every pixel it is shown on, either way.
TEST(ShownSizeReductionTest, ReducesOnlyAsFarAsThePictureIsShownSmaller)
{
    struct Case {
        QSizeF shown;
        int reduction;
    };
    const QSize frame(1920, 1080);
    for (const Case& item : { Case { QSizeF(427, 240), 4 }, Case { QSizeF(480, 270), 4 }, Case { QSizeF(481, 270), 2 },
             Case { QSizeF(480, 271), 2 }, Case { QSizeF(960, 540), 2 }, Case { QSizeF(961, 100), 1 },
             Case { QSizeF(1920, 1080), 1 }, Case { QSizeF(3840, 2160), 1 }, Case { QSizeF(), 1 },
             Case { QSizeF(0, 240), 1 } }) {
        EXPECT_EQ(platform::media::shownSizeReduction(frame, item.shown), item.reduction)
            << item.shown.width() << "x" << item.shown.height();
    }
}

TEST_F(DecodingTest, TheFrameAfterTheLastIsTheNextOneAndALaterAskForItCostsNothing)
{
    for (const auto& path : { clip, reorderedClip }) {
        SCOPED_TRACE(path.filename());
        VideoDecoder decoder(path);
        EXPECT_FALSE(decoder.frameAfterLast()) << "nothing given yet";
        ASSERT_EQ(indexOf(decoder.frameAt(0.1)), 3);
        const auto next = decoder.frameAfterLast();
        EXPECT_EQ(indexOf(next), 4);
        ASSERT_TRUE(next);
        EXPECT_NEAR(next->time, 4 / 30.0, 1e-3);
        // Asked for afterwards, the same picture comes back without another conversion.
        const auto asked = decoder.frameAt(0.14);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->pixels, next->pixels);
        EXPECT_EQ(indexOf(decoder.frameAt(0.2)), 6);
        // Earlier times still give their frames.
        EXPECT_EQ(indexOf(decoder.frameAt(0.12)), 3);

        ASSERT_EQ(indexOf(decoder.frameAt(0.3)), 9);
        EXPECT_FALSE(decoder.frameAfterLast()) << "after the last frame";
        EXPECT_EQ(indexOf(decoder.frameAt(0.31)), 9);

        VideoDecoder beforeStart(path);
        ASSERT_EQ(indexOf(beforeStart.frameAt(-1.0)), 0);
        EXPECT_FALSE(beforeStart.frameAfterLast()) << "the first frame shown for a time before it";
        EXPECT_EQ(indexOf(beforeStart.frameAt(0.04)), 1);
    }
}

TEST_F(DecodingTest, ExtractionHonoursTimesOrderAndMaximumSize)
{
    std::vector<double> reported;
    const auto results = extractFrames(clip, { 0.25, 0.0, 0.1 }, SeekTolerance::exact(), QSize(32, 32), {},
        [&](const ExtractedFrame& frame) { reported.push_back(frame.requestedTime); });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(reported, (std::vector<double> { 0.25, 0.0, 0.1 }));
    EXPECT_EQ(indexOf(results[0].frame), 7);
    EXPECT_EQ(indexOf(results[1].frame), 0);
    EXPECT_EQ(indexOf(results[2].frame), 3);
    EXPECT_EQ(results[0].frame->pixels->width(), 32);
    EXPECT_EQ(results[0].frame->pixels->height(), 24);
}

TEST_F(DecodingTest, ExtractionStopsWhenCancelled)
{
    std::stop_source stop;
    int delivered = 0;
    try {
        extractFrames(clip, { 0.0, 0.1, 0.2 }, SeekTolerance::exact(), {}, stop.get_token(),
            [&](const ExtractedFrame&) {
                ++delivered;
                stop.request_stop();
            });
        FAIL() << "extraction was not cancelled";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::cancelled);
    }
    EXPECT_EQ(delivered, 1);
}

TEST(FittedSizeTest, KeepsTheAspectAndNeverEnlarges)
{
    const struct {
        QSize natural;
        QSize maximum;
        QSize fitted;
    } cases[] = {
        { { 1920, 1080 }, { 320, 320 }, { 320, 180 } },
        { { 1080, 1920 }, { 320, 320 }, { 180, 320 } },
        { { 64, 48 }, { 320, 320 }, { 64, 48 } },
        { { 64, 48 }, {}, { 64, 48 } },
        { { 4000, 2 }, { 100, 100 }, { 100, 1 } }, // never collapses to zero
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(fittedSize(testCase.natural, testCase.maximum), testCase.fitted);
    }
}

} // namespace
