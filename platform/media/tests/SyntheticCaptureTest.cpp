#include <platform/media/CaptureSource.hpp>
#include <platform/media/MediaError.hpp>

#include "WaitUntil.hpp"

#include <gtest/gtest.h>

#include <QColor>

#include <atomic>
#include <optional>
#include <cstdlib>
#include <mutex>

using namespace platform::media;

namespace {

TEST(SyntheticCaptureTest, ManualFramesCarryTheirTimeAndTheNearestOfferedSize)
{
    SyntheticCaptureSource source(SyntheticCaptureSource::defaultDevices(), true);
    const auto devices = source.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].position, CaptureDevicePosition::front);
    EXPECT_EQ(devices[1].position, CaptureDevicePosition::back);

    std::vector<CapturedVideoFrame> frames;
    std::vector<CapturedAudio> sounds;
    source.setVideoHandler([&](const CapturedVideoFrame& frame) { frames.push_back(frame); });
    source.setAudioHandler([&](const CapturedAudio& audio) { sounds.push_back(audio); });

    source.emitFrame(1.0); // not running: nothing
    EXPECT_TRUE(frames.empty());

    const struct {
        QSize asked;
        QSize delivered;
    } cases[] = { { { 1280, 720 }, { 1280, 720 } }, { { 700, 500 }, { 640, 480 } }, { { 4000, 3000 }, { 1920, 1080 } } };
    for (const auto& testCase : cases) {
        source.start(devices[1], testCase.asked, true);
        EXPECT_TRUE(source.isRunning());
        source.emitFrame(2.5);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().hostTime, 2.5);
        EXPECT_EQ(QSize(frames.back().pixels->width(), frames.back().pixels->height()), testCase.delivered);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back().interleaved.size(), 44100u / 30 * 2);
        source.stop();
        EXPECT_FALSE(source.isRunning());
    }
}

TEST(SyntheticCaptureTest, ThePatternMovesWithTime)
{
    const QSize size(80, 8);
    const auto barAt = [&](double seconds) {
        const auto frame = syntheticPatternFrame(size, seconds);
        for (int x = 0; x < size.width(); ++x) {
            const auto* pixel = reinterpret_cast<const unsigned char*>(frame->baseAddress()) + x * 4;
            if (pixel[1] == 255) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_EQ(barAt(0.0), 0);
    EXPECT_EQ(barAt(0.5), 40);
    EXPECT_EQ(barAt(1.25), 20);
}

TEST(SyntheticCaptureTest, UnknownDevicesAndPhotosWhileStoppedAreRefused)
{
    SyntheticCaptureSource source(SyntheticCaptureSource::defaultDevices(), true);
    CaptureDeviceInfo stranger;
    stranger.id = "elsewhere";
    try {
        source.start(stranger, QSize(640, 480), false);
        FAIL() << "an unknown device started";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::deviceUnavailable);
    }
    EXPECT_TRUE(source.capturePhoto().isRejected());
    source.start(source.devices()[0], QSize(640, 480), false);
    EXPECT_TRUE(source.capturePhoto().isFulfilled());
}

TEST(SyntheticCaptureTest, TheTimedSourceDeliversFramesOnItsOwnThreadUntilStopped)
{
    SyntheticCaptureSource source;
    std::atomic<int> count { 0 };
    std::mutex mutex;
    std::vector<double> times;
    source.setVideoHandler([&](const CapturedVideoFrame& frame) {
        std::lock_guard lock(mutex);
        times.push_back(frame.hostTime);
        ++count;
    });
    source.start(source.devices()[0], QSize(640, 480), false);
    ASSERT_TRUE(media_test::waitUntil([&] { return count >= 3; }));
    source.stop();
    const int stoppedAt = count;
    // Three frame times at 30 frames a second.
    EXPECT_FALSE(media_test::waitUntil([&] { return count != stoppedAt; }, std::chrono::milliseconds(100)))
        << "a frame came after stopping";
    std::lock_guard lock(mutex);
    for (std::size_t index = 1; index < times.size(); ++index) {
        EXPECT_GT(times[index], times[index - 1]);
    }
}

TEST(SyntheticCaptureTest, TheEnvironmentChoosesTheSyntheticCamera)
{
    ::setenv("PLUMO_SYNTHETIC_CAMERA", "1", 1);
    const auto source = makeDefaultCaptureSource();
    ::unsetenv("PLUMO_SYNTHETIC_CAMERA");
    EXPECT_NE(dynamic_cast<SyntheticCaptureSource*>(source.get()), nullptr);
}

} // namespace

namespace {

TEST(SyntheticCaptureTest, EachWholeSecondFlashesWhiteAndClicksInTheSameFrame)
{
    const auto isWhite = [](double seconds) {
        const auto frame = platform::media::syntheticCameraFrame(QSize(16, 8), seconds, 30);
        const QImage image = frame->toImage();
        return image.pixelColor(3, 3) == QColor(Qt::white) && image.pixelColor(12, 6) == QColor(Qt::white);
    };
    const auto clickAt = [](double seconds) -> std::optional<std::size_t> {
        const auto samples = platform::media::syntheticMicrophoneSamples(seconds, 30, 44100);
        for (std::size_t index = 0; index < samples.size() / 2; ++index) {
            if (samples[2 * index] > 0.5F) {
                return index;
            }
        }
        return std::nullopt;
    };
    const struct {
        double seconds;
        bool flash;
        std::optional<std::size_t> click;
    } cases[] = {
        { 2.0, true, 0 },
        { 1.99, true, 441 },
        { 2.5, false, std::nullopt },
        { 1.96, false, std::nullopt }, // the second begins after this frame
        { 3.0 - 1.0 / 60, true, 735 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWhite(c.seconds), c.flash) << c.seconds;
        EXPECT_EQ(clickAt(c.seconds), c.click) << c.seconds;
    }
}

} // namespace
