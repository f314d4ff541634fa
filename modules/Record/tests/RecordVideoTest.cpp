#include "PreviewToolbarButton.hpp"
#include "PromiseOutcome.hpp"
#include "RecordingFixture.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/ExportVideoToolbarViewController.hpp>
#include <Record/PreviewVideoManager.hpp>
#include <Record/RecordVideoManager.hpp>

#include <Worker/CompositionWorker.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/VideoDecoder.hpp>
#include <platform/testing/BusyThreads.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include <gtest/gtest.h>

namespace record {
namespace {

using namespace std::chrono_literals;
using testing::RecordingTestHost;
using testing::waitUntil;

class RecordVideoTest : public testing::RecordingFixture {
protected:
    explicit RecordVideoTest(bool manualCamera = true)
        : RecordingFixture({ 96, 64 }, 2, manualCamera)
    {
    }

    model::CompositionDocument document(bool withCamera)
    {
        std::vector<model::ComposedElement> layers;
        const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, 96, 64), 120, {});
        layers.push_back(testing::fullCanvasLayer(
            video, 120, worker::VideoElementWorker::create(QUuid::createUuid(), video, workerServices)));
        if (withCamera) {
            const model::CameraElement element(QUuid::createUuid());
            layers.push_back(testing::fullCanvasLayer(element, 120,
                std::make_shared<worker::CameraElementWorker>(QUuid::createUuid(), element, workerServices)));
        }
        auto made = testing::documentOf(std::move(layers), 30, model::CaptureType::video, { 96, 64 });
        made.videoFileFormat = model::VideoFileFormat::mov;
        made.outputResolution = model::OutputResolution::low;
        return made;
    }

    std::shared_ptr<testing::Outcome> start(model::CompositionDocument recorded)
    {
        manager = RecordVideoManager::make(std::move(recorded), memory, services);
        manager->client = host;
        return testing::watch(manager->recordVideo());
    }

    // Leaves the movie preview with Done, discarding the unshared movie.
    void leave(const std::shared_ptr<testing::Outcome>& outcome)
    {
        const auto preview = manager->previewVideoManager();
        ASSERT_NE(preview, nullptr);
        auto& toolbar = *preview->toolbarViewController();
        ASSERT_TRUE(waitUntil([&] { return toolbar.presentedViewController() != nullptr; }));
        toolbar.dismiss(false);
        ASSERT_TRUE(waitUntil([&] { return toolbar.presentedViewController() == nullptr; }));
        QTest::mouseClick(toolbar.doneButton(), Qt::LeftButton);
        ASSERT_TRUE(
            waitUntil([&] { return preview->currentAlert() != nullptr && preview->currentAlert()->isVisible(); }));
        for (QAbstractButton* button : preview->currentAlert()->buttons()) {
            if (preview->currentAlert()->buttonRole(button) == QMessageBox::DestructiveRole) {
                button->click();
                break;
            }
        }
        ASSERT_TRUE(waitUntil([&] { return outcome->settled; }, std::chrono::minutes(2)));
    }

    std::shared_ptr<RecordVideoManager> manager;
};

TEST_F(RecordVideoTest, OfflineWritesTheMovieWithItsSoundUnderTheExportToolbarThenPreviewsAndHandsBack)
{
    const auto outcome = start(document(false));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<ExportVideoToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }, std::chrono::minutes(2)));
    EXPECT_FLOAT_EQ(toolbar->progress(), 1.0F);
    EXPECT_DOUBLE_EQ(manager->currentTick(), 120);
    const auto files = temporaryFiles();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files.front().extension(), ".mov");
    const auto movie = platform::media::probeAsset(files.front());
    EXPECT_NEAR(movie.duration, 2.0, 0.1);
    EXPECT_EQ(movie.naturalSize, manager->outputSize());
    ASSERT_EQ(movie.audioTracks.size(), 1U);
    EXPECT_NEAR(
        *host->previewRatio, static_cast<double>(manager->outputSize().width()) / manager->outputSize().height(), 1e-9);

    leave(outcome);
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_EQ(host->calls,
        (std::vector<std::string> { "prepareForRecording", "showToolbar", "showPreview",
            "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }));
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(waitUntil([&] { return temporaryFiles().empty(); }));
}

TEST_F(RecordVideoTest, OfflineANestedVideoLayerPlaysAndSoundsAtItsOffset)
{
    // The clip inside a composition placed from 0.5 s: nothing before, red (its first second) then blue after.
    const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, 96, 64), 120, {});
    const model::Composition inner(QRectF(-48, -32, 96, 64),
        { testing::fullCanvasLayer(
            video, 120, worker::VideoElementWorker::create(QUuid::createUuid(), video, workerServices)) },
        QUuid::createUuid());
    auto nested = model::ComposedElement(1, std::nullopt, std::nullopt, inner, QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::make_shared<model::testing::StillMotion<>>(90), 30, std::nullopt, 0,
        std::make_shared<worker::CompositionWorker>(inner));
    auto recorded = testing::documentOf({ std::move(nested) }, 0, model::CaptureType::video, { 96, 64 });
    recorded.videoFileFormat = model::VideoFileFormat::mov;
    const auto outcome = start(std::move(recorded));
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }, std::chrono::minutes(2)));
    const auto files = temporaryFiles();
    ASSERT_EQ(files.size(), 1U);
    const double duration = platform::media::probeAsset(files.front()).duration;
    EXPECT_NEAR(duration, 2.0, 0.1);
    platform::media::VideoDecoder decoder(files.front());
    const struct {
        double seconds;
        QColor colour;
    } probes[] = { { 0.25, Qt::black }, { 0.75, Qt::red }, { 1.75, Qt::blue } };
    for (const auto& probe : probes) {
        const auto decoded = decoder.frameAt(probe.seconds);
        ASSERT_TRUE(decoded.has_value()) << probe.seconds;
        const QImage picture = decoded->pixels->toImage();
        EXPECT_TRUE(platform::testing::pixelMatches(picture, picture.width() / 2, picture.height() / 2, probe.colour, 40))
            << probe.seconds;
    }
    EXPECT_LT(testing::loudness(files.front(), duration, 0.05, 0.4), 0.01);
    EXPECT_GT(testing::loudness(files.front(), duration, 0.6, 1.9), 0.1);
    leave(outcome);
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(RecordVideoTest, CancellingTheExportLeavesNoFileAndNoAlert)
{
    const auto outcome = start(document(false));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<ExportVideoToolbarViewController*>(host->recordToolbar.get());
    QTest::mouseClick(toolbar->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }, std::chrono::minutes(2)));
    EXPECT_EQ(host->count("showPreview"), 0);
    EXPECT_EQ(host->count("recordingDidFinish"), 1);
    EXPECT_TRUE(alerts.messages.empty());
    // Settled means the writer's partial file is gone already, however long the machine took to cancel it.
    for (const auto& left : temporaryFiles()) {
        ADD_FAILURE() << "left after the cancel: " << left.filename();
    }
}

TEST_F(RecordVideoTest, LiveRecordsEveryCameraFrameFromTickZeroToStopWithOneSoundTrack)
{
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    const auto outcome = start(document(true));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->countdownView()->messageLabel()->text(), "Recording in:");
    EXPECT_EQ(toolbar->countdownView()->value(), 5);
    // Frames during the countdown are not recorded.
    camera.source->emitFrame(10.0);
    clock.advanceBy(5s);
    ASSERT_TRUE(waitUntil([&] { return toolbar->stopButton()->isVisibleTo(toolbar->view()); }));
    testing::settleQueuedWork();
    // Frames come as fast as the writer takes them (a loaded machine encodes slower than the camera delivers).
    for (int frame = 0; frame < 60; ++frame) {
        camera.source->emitFrame(20.0 + frame / 30.0);
        platform::async::MainQueue::drain();
        ASSERT_TRUE(waitUntil([&] { return manager->waitingFrameCount() == 0; }));
    }
    EXPECT_EQ(manager->deliveredFrameCount(), 60);
    EXPECT_EQ(host->shownTextures, 60);
    EXPECT_EQ(toolbar->timeLabelView()->tick(), 118);
    QTest::mouseClick(toolbar->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }, std::chrono::minutes(2)));
    EXPECT_EQ(manager->writtenFrameCount(), 60);
    const auto files = temporaryFiles();
    ASSERT_EQ(files.size(), 1U);
    const auto movie = platform::media::probeAsset(files.front());
    EXPECT_NEAR(movie.duration, 2.0, 0.05);
    ASSERT_EQ(movie.audioTracks.size(), 1U);
    EXPECT_NEAR(movie.audioTracks.front().duration, movie.duration, 0.05);
    // Picture and sound in sync: each white camera frame and the click of its second within one frame.
    std::vector<double> whiteFrames;
    platform::media::VideoDecoder decoder(files.front());
    for (int frame = 0; frame < 60; ++frame) {
        const auto decoded = decoder.frameAt(frame / 30.0 + 0.001);
        ASSERT_TRUE(decoded.has_value());
        // White across the frame, not only where the pattern's white bar passes.
        const QImage picture = decoded->pixels->toImage();
        if (platform::testing::pixelMatches(picture, 20, 32, Qt::white, 30)
            && platform::testing::pixelMatches(picture, 76, 32, Qt::white, 30)) {
            whiteFrames.push_back(frame / 30.0);
        }
    }
    std::vector<double> clicks;
    platform::media::AudioMixTrack track;
    track.path = files.front();
    track.duration = movie.duration;
    platform::media::MixedAudioReader reader({ track }, platform::media::SampleLayout::interleaved);
    std::int64_t position = 0;
    bool inClick = false;
    for (auto block = reader.read(4096); block.frameCount > 0; block = reader.read(4096)) {
        for (int i = 0; i < block.frameCount; ++i, ++position) {
            const bool loud = std::abs(block.samples[static_cast<std::size_t>(2 * i)]) > 0.3F;
            if (loud && !inClick) {
                clicks.push_back(static_cast<double>(position) / platform::media::MixedAudioReader::sampleRate);
            }
            inClick = loud;
        }
    }
    EXPECT_EQ(whiteFrames, (std::vector<double> { 0.0, 1.0 }));
    ASSERT_EQ(clicks.size(), whiteFrames.size());
    for (std::size_t index = 0; index < clicks.size(); ++index) {
        EXPECT_NEAR(clicks[index], whiteFrames[index], 1.0 / 30) << index;
    }

    leave(outcome);
    EXPECT_EQ(host->calls.front(), "prepareForRecording");
    EXPECT_EQ(host->count("recordingDidFinish"), 1);
    EXPECT_TRUE(alerts.messages.empty());
}

// The times of a movie's frames, from a decoder reading it through.
std::vector<double> frameTimes(const std::filesystem::path& movie)
{
    std::vector<double> times;
    platform::media::VideoDecoder decoder(movie);
    for (auto frame = decoder.frameAt(0); frame; frame = decoder.frameAfterLast()) {
        times.push_back(frame->time);
    }
    return times;
}

// The main thread held up (by a busy machine, a long layout, a modal moment) while the camera goes on delivering,
// until Stop: what the camera delivered before Stop still makes the movie, its picture ends with its sound at the
// last frame, and where there were more frames than the recording keeps, those kept are spread evenly over the time.
TEST_F(RecordVideoTest, LiveFramesDeliveredWhileTheMainThreadIsHeldUpReachTheMovieEvenlyUpToStop)
{
    constexpr double frameTime = 1.0 / 30;
    const struct {
        const char* name;
        int frames;
        bool everyFrame;
    } cases[] = {
        { "fewer frames than a second", 20, true },
        { "three seconds of frames", 90, false },
    };
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = std::make_shared<RecordingTestHost>();
        const auto outcome = start(document(true));
        ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
        auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
        ASSERT_NE(toolbar, nullptr);
        clock.advanceBy(5s);
        ASSERT_TRUE(waitUntil([&] { return toolbar->stopButton()->isVisibleTo(toolbar->view()); }));
        testing::settleQueuedWork();
        // Nothing queued for the main thread runs between these frames and the tap on Stop.
        for (int frame = 0; frame < c.frames; ++frame) {
            camera.source->emitFrame(20.0 + frame * frameTime);
        }
        QTest::mouseClick(toolbar->stopButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr || outcome->settled; }, std::chrono::minutes(2)));
        ASSERT_NE(host->preview, nullptr) << "no movie";
        EXPECT_EQ(manager->deliveredFrameCount(), c.frames);

        const auto files = temporaryFiles();
        ASSERT_EQ(files.size(), 1U);
        const auto times = frameTimes(files.front());
        ASSERT_FALSE(times.empty());
        EXPECT_NEAR(times.front(), 0, 1e-3);
        EXPECT_NEAR(times.back(), (c.frames - 1) * frameTime, 1e-3) << "the last frame before Stop is missing";
        double largestGap = 0;
        for (std::size_t index = 1; index < times.size(); ++index) {
            largestGap = std::max(largestGap, times[index] - times[index - 1]);
        }
        if (c.everyFrame) {
            EXPECT_EQ(static_cast<int>(times.size()), c.frames);
            EXPECT_NEAR(largestGap, frameTime, 1e-3);
        } else {
            // Three seconds in the second the recording keeps: no more than a few frames apart anywhere.
            EXPECT_LE(largestGap, 5 * frameTime);
        }
        const auto movie = platform::media::probeAsset(files.front());
        ASSERT_EQ(movie.audioTracks.size(), 1U);
        EXPECT_NEAR(movie.audioTracks.front().duration, times.back() + frameTime, frameTime)
            << "picture and sound end apart";
        EXPECT_NEAR(movie.duration, c.frames * frameTime, frameTime);
        leave(outcome);
        EXPECT_TRUE(outcome->fulfilled);
        EXPECT_TRUE(alerts.messages.empty());
        manager.reset();
    }
}

// The editor closed, or the application quitting, in the middle of a live recording: the recording ends with its
// host, the unfinished movie is removed and nothing keeps the recording alive.
TEST_F(RecordVideoTest, LiveRecordingEndsWithItsHostAndLeavesNoPartialMovie)
{
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    const auto outcome = start(document(true));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(toolbar, nullptr);
    clock.advanceBy(5s);
    ASSERT_TRUE(waitUntil([&] { return toolbar->stopButton()->isVisibleTo(toolbar->view()); }));
    testing::settleQueuedWork();
    for (int frame = 0; frame < 10; ++frame) {
        camera.source->emitFrame(20.0 + frame / 30.0);
        platform::async::MainQueue::drain();
        ASSERT_TRUE(waitUntil([&] { return manager->waitingFrameCount() == 0; }));
    }
    ASSERT_EQ(manager->writtenFrameCount(), 10);
    ASSERT_FALSE(temporaryFiles().empty()) << "the movie is being written";

    const std::weak_ptr<RecordVideoManager> recording = manager;
    // The host held the recording, as the editor does.
    manager.reset();
    host.reset();
    camera.source->emitFrame(21.0);
    ASSERT_TRUE(waitUntil([&] { return outcome->settled && recording.expired(); }))
        << "the recording outlived its host";
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_TRUE(waitUntil([&] { return temporaryFiles().empty(); })) << "the unfinished movie is left behind";
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(RecordVideoTest, AHostGoneDuringTheCountdownRecordsNothing)
{
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    const auto outcome = start(document(true));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    const std::weak_ptr<RecordVideoManager> recording = manager;
    manager.reset();
    host.reset();
    clock.advanceBy(5s);
    camera.source->emitFrame(20.0);
    ASSERT_TRUE(waitUntil([&] { return outcome->settled && recording.expired(); }))
        << "the recording outlived its host";
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_TRUE(temporaryFiles().empty());
    EXPECT_TRUE(alerts.messages.empty());
}

// The camera delivers on its own thread at its own pace.
class RecordVideoOnABusyMachineTest : public RecordVideoTest {
protected:
    RecordVideoOnABusyMachineTest()
        : RecordVideoTest(false)
    {
    }
};

// With every core busy, a 1080-line HEVC movie is drawn and encoded slower than the camera delivers: frames are lost,
// and the main thread keeps answering while the camera runs, so Stop ends the recording, the movie plays and its
// picture and sound end together.
TEST_F(RecordVideoOnABusyMachineTest, LosesFramesButAnswersAndStopsAndTheMoviePlays)
{
    camera.camera->preferredVideoPreset = model::VideoPreset::vga640x480;
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    auto recorded = document(true);
    recorded.outputResolution = model::OutputResolution::high;
    recorded.videoFileFormat = model::VideoFileFormat::hevc;
    const platform::testing::BusyThreads busy(8);
    // Catches a main thread that never comes back: the camera stops after a minute, which lets it out.
    std::atomic<bool> cameraStoppedByTheWatchdog = false;
    std::jthread watchdog([this, &cameraStoppedByTheWatchdog](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; });
        if (!stop.stop_requested()) {
            cameraStoppedByTheWatchdog = true;
            camera.source->stop();
        }
    });

    const auto outcome = start(std::move(recorded));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(toolbar, nullptr);
    clock.advanceBy(5s);
    ASSERT_TRUE(waitUntil([&] { return manager->writtenFrameCount() >= 10; }));
    EXPECT_FALSE(cameraStoppedByTheWatchdog.load()) << "the main thread did not answer while the camera ran";
    watchdog.request_stop();
    EXPECT_GT(toolbar->timeLabelView()->tick(), 0);
    QTest::mouseClick(toolbar->stopButton(), Qt::LeftButton);
    // The encoder still works through the frames it holds.
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }, std::chrono::minutes(3)));

    const auto files = temporaryFiles();
    ASSERT_EQ(files.size(), 1U);
    const auto movie = platform::media::probeAsset(files.front());
    EXPECT_EQ(manager->outputSize().height(), 1080);
    EXPECT_EQ(movie.naturalSize, manager->outputSize());
    EXPECT_GT(movie.duration, 0);
    platform::media::VideoDecoder decoder(files.front());
    EXPECT_TRUE(decoder.frameAt(0).has_value());
    EXPECT_TRUE(decoder.frameAt(movie.duration / 2).has_value());
    const auto times = frameTimes(files.front());
    ASSERT_FALSE(times.empty());
    ASSERT_EQ(movie.audioTracks.size(), 1U);
    EXPECT_NEAR(movie.audioTracks.front().duration, times.back() + 1.0 / 30, 1.0 / 30)
        << "picture and sound end apart";
    leave(outcome);
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_TRUE(alerts.messages.empty());
}

} // namespace
} // namespace record