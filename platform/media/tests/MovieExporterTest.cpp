#include "InputFile.hpp"
#include "MediaTestClips.hpp"
#include "WaitUntil.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/MovieExporter.hpp>
#include <platform/media/VideoDecoder.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

using namespace platform::media;

// 1 kHz at 0.5 on the camera's sound (the clip's own), a 440 Hz prerecorded tone at 1.0.
constexpr double cameraTone = 0.5;

struct ExportedMovie {
    ExportStatus status = ExportStatus::waiting;
    std::exception_ptr error;
    float progress = 0;
};

// Runs an export to its end and reports how it ended.
ExportedMovie runExport(MovieExporter& exporter)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    exporter.exportAsynchronously([&] {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
    return { exporter.status(), exporter.error(), exporter.progress() };
}

// The recording's picture over its whole length; its sound for the first second only, silence after; the
// prerecorded tone over the whole length beside it.
MutableComposition recordingComposition(
    const std::filesystem::path& recording, const std::filesystem::path& tone, double recordingSeconds)
{
    MutableComposition composition;
    const TimeRange whole { {}, mediaTimeFromSeconds(recordingSeconds) };
    const TimeRange firstSecond { {}, mediaTimeFromSeconds(1) };
    const auto picture = *composition.addMutableTrack(MediaType::video);
    composition.insertTimeRange(picture, whole, { recording, MediaType::video, whole }, {});
    const auto camera = *composition.addMutableTrack(MediaType::audio);
    composition.insertTimeRange(camera, firstSecond, { recording, MediaType::audio, whole }, {});
    composition.insertEmptyTimeRange(camera, { firstSecond.end(), whole.duration - firstSecond.duration });
    const auto prerecorded = *composition.addMutableTrack(MediaType::audio);
    composition.insertTimeRange(prerecorded, whole, { tone, MediaType::audio, whole }, {});
    return composition;
}

// The payload of every packet of a movie's video track, in file order.
std::string videoPacketBytes(const std::filesystem::path& path)
{
    detail::InputFile file(path);
    const int index = file.bestStream(AVMEDIA_TYPE_VIDEO);
    std::string bytes;
    detail::PacketPtr packet = detail::makePacket();
    while (file.readPacket(*packet)) {
        if (packet->stream_index == index) {
            bytes.append(reinterpret_cast<const char*>(packet->data), static_cast<std::size_t>(packet->size));
        }
        av_packet_unref(packet.get());
    }
    return bytes;
}

class MovieExporterTest : public ::testing::Test {
protected:
    media_test::ScratchFolder folder;
    std::filesystem::path tone = media_test::writeToneWav(folder.file("tone.wav"), 44100, 2, 2.0, 440.0, 1.0F);
};

TEST_F(MovieExporterTest, RoundTripsInEveryFormatWithTheMixedLevels)
{
    struct Case {
        const char* name;
        VideoCodec recorded;
        int alpha;
        MovieContainer container;
        VideoCodec exported;
        bool copied;
        const char* codecName;
    };
    const Case cases[] = {
        { "H.264 in .mov, copied", VideoCodec::h264, 255, MovieContainer::mov, VideoCodec::h264, true, "h264" },
        { "H.264 in .mp4, copied", VideoCodec::h264, 255, MovieContainer::mp4, VideoCodec::h264, true, "h264" },
        { "HEVC from H.264", VideoCodec::h264, 255, MovieContainer::mov, VideoCodec::hevc, false, "hevc" },
        { "ProRes with alpha, copied", VideoCodec::prores4444, 110, MovieContainer::mov, VideoCodec::prores4444, true,
            "prores" },
        { "ProRes from H.264", VideoCodec::h264, 255, MovieContainer::mov, VideoCodec::prores4444, false, "prores" },
        { "H.264 from ProRes", VideoCodec::prores4444, 110, MovieContainer::mp4, VideoCodec::h264, false, "h264" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto recording = media_test::writeClip(folder.file(std::string(test.name) + ".mov"),
            { .codec = test.recorded, .frameCount = 60, .frameRate = 30, .withTone = true, .alpha = test.alpha });
        const auto composition = recordingComposition(recording, tone, 2.0);
        EXPECT_EQ(MovieExporter::canCopyPicture(composition, test.exported), test.copied);

        MovieExporter exporter(composition);
        const auto output
            = folder.file(std::string(test.name) + (test.container == MovieContainer::mp4 ? "-out.mp4" : "-out.mov"));
        exporter.setOutputPath(output);
        exporter.setContainer(test.container);
        exporter.setVideoCodec(test.exported);
        AudioMix mix;
        mix.inputParameters
            = { { 2, 0.6F, composition.track(2)->timeRange() }, { 3, 0.4F, composition.track(3)->timeRange() } };
        exporter.setAudioMix(mix);
        const ExportedMovie result = runExport(exporter);
        ASSERT_EQ(result.status, ExportStatus::completed);
        EXPECT_EQ(result.progress, 1.0F);

        EXPECT_EQ(media_test::videoCodecName(output), test.codecName);
        // Copied means the very same coded pictures.
        EXPECT_EQ(videoPacketBytes(output) == videoPacketBytes(recording), test.copied);
        const AssetProperties properties = probeAsset(output);
        EXPECT_NEAR(properties.duration, 2.0, 0.1);
        ASSERT_EQ(properties.audioTracks.size(), 1u);
        // Both sounds in the first second, the prerecorded one alone after it.
        EXPECT_NEAR(media_test::rootMeanSquare(output, 0.2, 0.9),
            std::sqrt((std::pow(cameraTone * 0.6, 2) + std::pow(0.4, 2)) / 2), 0.03);
        EXPECT_NEAR(media_test::rootMeanSquare(output, 1.2, 1.9), 0.4 / std::sqrt(2.0), 0.03);

        VideoDecoder decoder(output);
        for (const int frame : { 0, 31, 59 }) {
            const auto shown = decoder.frameAt((frame + 0.5) / 30.0);
            ASSERT_TRUE(shown);
            const QColor centre = media_test::centerColor(*shown->pixels);
            EXPECT_EQ(media_test::frameIndexOf(centre), media_test::frameIndexOf(media_test::frameColor(frame)));
            // ProRes keeps the picture's alpha; the other codecs have none.
            const int alpha = test.exported == VideoCodec::prores4444 ? test.alpha : 255;
            EXPECT_NEAR(centre.alpha(), alpha, 2);
        }
    }
}

TEST_F(MovieExporterTest, AFailedOrCancelledExportLeavesNoFile)
{
    const auto recording = media_test::writeClip(
        folder.file("recording.mov"), { .frameCount = 90, .frameRate = 30, .withTone = true, .preset = "ultrafast" });
    const auto composition = recordingComposition(recording, tone, 2.0);
    struct Case {
        const char* name;
        std::filesystem::path output;
        bool cancel;
        ExportStatus status;
        MediaError error;
    };
    const Case cases[] = {
        { "folder missing", folder.file("missing") / "out.mov", false, ExportStatus::failed, MediaError::writeFailed },
        { "cancelled", folder.file("cancelled.mov"), true, ExportStatus::cancelled, MediaError::cancelled },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto before = folder.fileNames();
        MovieExporter exporter(composition);
        exporter.setOutputPath(test.output);
        exporter.setVideoCodec(VideoCodec::hevc); // encoded again: long enough to be cancelled under way
        if (test.cancel) {
            exporter.cancelExport();
        }
        const ExportedMovie result = runExport(exporter);
        EXPECT_EQ(result.status, test.status);
        ASSERT_TRUE(result.error);
        try {
            std::rethrow_exception(result.error);
        } catch (const MediaException& error) {
            EXPECT_EQ(error.code(), test.error);
        }
        EXPECT_EQ(folder.fileNames(), before);
    }
}

TEST_F(MovieExporterTest, CancellingWhileItRunsStopsItAndRemovesThePartialFile)
{
    const auto recording = media_test::writeClip(
        folder.file("recording.mov"), { .size = { 320, 240 }, .frameCount = 300, .frameRate = 30, .withTone = true });
    const auto longTone = media_test::writeToneWav(folder.file("long.wav"), 44100, 2, 10.0, 440.0, 1.0F);
    const auto composition = recordingComposition(recording, longTone, 10.0);
    const auto before = folder.fileNames();
    MovieExporter exporter(composition);
    exporter.setOutputPath(folder.file("cancelled.mov"));
    exporter.setVideoCodec(VideoCodec::hevc);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    exporter.exportAsynchronously([&] {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    // Under way: the first frames are in, most are still to come.
    ASSERT_TRUE(media_test::waitUntil([&] { return exporter.progress() > 0; }, std::chrono::seconds(60)));
    exporter.cancelExport();
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
    EXPECT_EQ(exporter.status(), ExportStatus::cancelled);
    EXPECT_EQ(folder.fileNames(), before);
}

} // namespace
