// A live recording from the synthetic camera while the machine is busy: Stop ends it at once, the movie plays, its
// picture lasts as long as its sound and never stands still for long; SIGTERM in the middle of one on a busy machine
// saves the project and quits within five seconds, and the next start finds it.
#include "AppTestSupport.hpp"
#include "Journey.hpp"
#include "JourneyOutputs.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>

#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <Record/CountdownToolbarViewController.hpp>
#include <Record/PreviewVideoCanvasViewController.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/PreviewViewController.hpp>
#include <Record/RecordVideoManager.hpp>

#include <PreviewToolbarButton.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MoviePlayer.hpp>
#include <platform/media/VideoDecoder.hpp>
#include <platform/testing/BusyThreads.hpp>
#include <platform/ui/Button.hpp>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace journeys;
using composer_view::ComposerViewController;

// Threads that keep every core busy beside the recording.
constexpr int busyThreadCount = 8;

// How long the live recordings last: long enough for a stretch of lost picture to show among the frames.
constexpr double recordedSeconds = 3;

// The synthetic camera's bar moves at every frame, so a picture that stays is frames lost. A machine too busy to draw
// every frame may drop them, spread evenly: each stretch then stands still about as long as the others. A frozen
// stretch is one longer than this, several times the recording's usual one and longer than the camera itself left
// between two frames (on a machine this busy the camera's own thread may wait its turn).
constexpr double longestStillPicture = 0.5;
constexpr double frozenAgainstTheUsual = 3;

// The editor's recording toolbar while the camera is being recorded.
record::CountdownToolbarViewController* recordingToolbar(const ComposerViewController& editor)
{
    return dynamic_cast<record::CountdownToolbarViewController*>(editor.recordToolbarViewController().get());
}

bool hasCameraLayer(const ComposerViewController& editor)
{
    const auto& layers = editor.viewModel()->document().composition.composedElements;
    return std::any_of(layers.begin(), layers.end(),
        [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); });
}

// A new project with the camera on it (added from the editor's menu, which Ctrl+Shift+A opens), the camera running.
ComposerViewController* newProjectWithTheCamera(RunningJourneyApp& app)
{
    ComposerViewController* editor = app.newProject();
    if (editor == nullptr) {
        ADD_FAILURE() << "no editor for the new project";
        return nullptr;
    }
    composer_view::ChooserTableViewController* menu = app.openAddMenu(*editor);
    if (menu == nullptr) {
        ADD_FAILURE() << "no add menu";
        return nullptr;
    }
    app.clickAddOption(*menu, QStringLiteral("Add the Camera"));
    if (!waitFor([&] { return hasCameraLayer(*editor) && camera::Camera::shared().isRunning(); })) {
        ADD_FAILURE() << "the camera is no layer, or does not run";
        return nullptr;
    }
    return editor;
}

// The capture button, the countdown, then the camera recorded live for `recordedSeconds`.
bool recordLive(ComposerViewController& editor)
{
    platform::ui::Button* capture = editor.upperToolViewController().captureButton();
    if (!waitFor([&] { return capture->isVisible() && capture->isEnabled(); })) {
        return false;
    }
    QTest::mouseClick(capture, Qt::LeftButton);
    return waitFor([&] {
        const auto* toolbar = recordingToolbar(editor);
        return toolbar != nullptr && toolbar->stopButton()->isVisible()
            && toolbar->timeLabelView()->tick() > recordedSeconds * common::Constants::ticksPerSecond;
    });
}

// The movie's pictures, small, with the times they show from: each as 16 × 9 blocks of its mean colours.
struct MoviePictures {
    std::vector<double> times;
    std::vector<QImage> blocks;
    double frameSeconds = 0;
    double end = 0;
};

MoviePictures decodeEveryFrame(const QString& movie)
{
    MoviePictures pictures;
    platform::media::VideoDecoder decoder(movie.toStdString(), QSize(160, 90));
    pictures.frameSeconds = decoder.frameRate() > 0 ? 1 / decoder.frameRate() : 0;
    auto frame = decoder.frameAt(0);
    // The frame after it follows only a frame asked for at its own time.
    if (frame && frame->time > 0) {
        frame = decoder.frameAt(frame->time);
    }
    for (; frame && frame->pixels; frame = decoder.frameAfterLast()) {
        pictures.times.push_back(frame->time);
        pictures.blocks.push_back(
            frame->pixels->toImage().scaled(16, 9, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (!pictures.times.empty()) {
        pictures.end = pictures.times.back() + pictures.frameSeconds;
    }
    return pictures;
}

bool samePicture(const QImage& first, const QImage& second)
{
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (deltaE(first.pixelColor(x, y), second.pixelColor(x, y)) > 8) {
                return false;
            }
        }
    }
    return true;
}

// The stretches of the movie over which its picture does not change: how long each lasts and where it begins.
std::vector<std::pair<double, double>> stillStretches(const MoviePictures& pictures)
{
    std::vector<std::pair<double, double>> stretches;
    std::size_t since = 0;
    for (std::size_t index = 1; index <= pictures.times.size(); ++index) {
        if (index < pictures.times.size() && samePicture(pictures.blocks[since], pictures.blocks[index])) {
            continue;
        }
        const double until = index < pictures.times.size() ? pictures.times[index] : pictures.end;
        stretches.emplace_back(until - pictures.times[since], pictures.times[since]);
        since = index;
    }
    return stretches;
}

// A live recording's movie: its picture as long as its sound, within a frame, and moving throughout but where the
// camera gave no frame for `cameraGap` seconds.
void expectPictureWithTheSound(const QString& movie, double cameraGap)
{
    const platform::media::AssetProperties properties = platform::media::probeAsset(movie.toStdString());
    ASSERT_FALSE(properties.audioTracks.empty()) << "the recording keeps the microphone's sound";
    const MoviePictures pictures = decodeEveryFrame(movie);
    ASSERT_GT(pictures.times.size(), 1U) << "the recording's frames decode";
    const double sound = properties.audioTracks.front().duration;
    EXPECT_NEAR(pictures.end, sound, pictures.frameSeconds + 1e-3)
        << "the recording's picture lasts " << pictures.end << " s and its sound " << sound
        << " s: picture was lost from the recording on the busy machine";
    std::vector<std::pair<double, double>> stretches = stillStretches(pictures);
    std::sort(stretches.begin(), stretches.end());
    const double usual = stretches[stretches.size() / 2].first;
    const auto [still, from] = stretches.back();
    EXPECT_TRUE(still < longestStillPicture || still < frozenAgainstTheUsual * usual
        || still <= cameraGap + 2 * pictures.frameSeconds)
        << "the recording's picture stands still for " << still << " s from " << from << " s of its " << pictures.end
        << " s, where it usually changes every " << usual << " s and the camera left at most " << cameraGap
        << " s between two frames: the camera's frames were lost on the busy machine";
}

TEST(RecordingJourney, StopEndsALiveRecordingUnderLoadAtOnceAndTheMoviePlays)
{
    const EnglishAlertsExpected alerts;
    RunningJourneyApp app;
    ComposerViewController* editor = newProjectWithTheCamera(app);
    ASSERT_NE(editor, nullptr);
    std::optional<platform::testing::BusyThreads> busy(std::in_place, busyThreadCount);
    ASSERT_TRUE(recordLive(*editor)) << "recording from the camera after the countdown";
    writeScreenshots(app.window(), QStringLiteral("journey-live-recording"));

    // Stop ends the recording at the tap: the button goes dead at once and the movie ends within a second of the
    // time the label showed, however long the finishing and the preview then take on a busy machine.
    const double secondsAtStop = recordingToolbar(*editor)->timeLabelView()->tick() / common::Constants::ticksPerSecond;
    QTest::mouseClick(recordingToolbar(*editor)->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(recordingToolbar(*editor)->stopButton()->isEnabled()) << "the recording is over at the tap";
    ASSERT_TRUE(waitFor([&] { return recordingToolbar(*editor) == nullptr; }, 60s)) << "the recording ends";

    record::PreviewViewController* preview = nullptr;
    ASSERT_TRUE(waitFor([&] {
        preview = dynamic_cast<record::PreviewViewController*>(editor->presentedViewController());
        return preview != nullptr;
    })) << "the recorded movie is previewed";
    auto* canvas = dynamic_cast<record::PreviewVideoCanvasViewController*>(preview->canvasViewController().get());
    auto* toolbar = dynamic_cast<record::PreviewVideoToolbarViewController*>(preview->toolbarViewController().get());
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(editor->recordVideoManager(), nullptr);
    const double cameraGap = editor->recordVideoManager()->largestCameraGap();
    const auto loadedSeconds = [canvas] {
        const auto& player = canvas->playerView()->player();
        const auto item = player ? player->currentItem().value() : nullptr;
        return item ? item->duration() : 0.0;
    };
    ASSERT_TRUE(waitFor([&] { return loadedSeconds() > recordedSeconds - 0.5; }))
        << "the movie loads with what was recorded";
    ASSERT_TRUE(playFromReadySheet(*toolbar));
    EXPECT_TRUE(waitFor([&] { return canvas->playerView()->player()->currentTime() > 0.3; })) << "the movie plays";
    busy.reset();
    writeScreenshots(app.window(), QStringLiteral("journey-live-recording-preview"));

    const QTemporaryDir kept;
    const QString movie = kept.filePath(QStringLiteral("live.mov"));
    ASSERT_TRUE(saveThroughShareSheet(toolbar->activityButton(), movie));
    const platform::media::AssetProperties properties = platform::media::probeAsset(movie.toStdString());
    EXPECT_TRUE(properties.playable);
    EXPECT_TRUE(properties.hasVideo);
    EXPECT_GT(properties.duration, recordedSeconds - 0.5);
    EXPECT_LT(properties.duration, secondsAtStop + 1) << "Stop ends the movie within a second, busy as the machine is";
    EXPECT_TRUE(hasPictureFrames(movie.toStdString(), properties.duration)) << "its frames decode";
    expectPictureWithTheSound(movie, cameraGap);

    EXPECT_TRUE(leavePreview(toolbar->doneButton(), [&] {
        return editor->presentedViewController() == nullptr && !editor->isRecording();
    })) << "Done goes back to the editor";
    camera::Camera::shared().stopRunning();
}

// Where the recording child tells its parent that the recording runs.
QString recordingMarker()
{
    return QDir(qEnvironmentVariable(app_test::homeVariable)).filePath(QStringLiteral("recording"));
}

TEST(RecordingJourney, SigtermDuringALiveRecordingOnABusyMachineSavesAndQuitsWithinFiveSeconds)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Every core busy beside the recording, from its start until the process has gone.
    const platform::testing::BusyThreads busy(busyThreadCount);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(app_test::homeVariable), home.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=RecordingJourneyChild.RecordsUntilTerminated") });
    ASSERT_TRUE(child.waitForStarted());
    const QString marker = QDir(home.path()).filePath(QStringLiteral("recording"));
    const bool recording
        = waitFor([&] { return QFile::exists(marker) || child.state() == QProcess::NotRunning; }, 5min);
    ASSERT_TRUE(recording && QFile::exists(marker)) << child.readAll().toStdString();

    ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
    const bool ended = child.waitForFinished(5000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const std::string output = child.readAll().toStdString();
    EXPECT_TRUE(ended) << "SIGTERM quits within five seconds\n" << output;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;

    // The next start, in a process of its own, brings back the editor on the project with its camera layer.
    const auto [code, restarted]
        = app_test::runInProcessOfItsOwn(QStringLiteral("RecordingJourneyChild.FindsTheProjectAgain"), home.path());
    EXPECT_EQ(code, 0) << restarted.toStdString();
    EXPECT_TRUE(restarted.contains(QStringLiteral("[  PASSED  ] 1 test"))) << restarted.toStdString();
}

TEST(RecordingJourneyChild, RecordsUntilTerminated)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by RecordingJourney in a process of its own";
    }
    const EnglishAlertsExpected alerts;
    RunningJourneyApp app;
    ComposerViewController* editor = newProjectWithTheCamera(app);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(recordLive(*editor)) << "recording from the camera after the countdown";
    QFile marker(recordingMarker());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // SIGTERM quits the event loop as it would quit `main`'s.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(RecordingJourneyChild, FindsTheProjectAgain)
{
    if (isNotAJourneyStep()) {
        GTEST_SKIP() << "run by RecordingJourney in a process of its own";
    }
    app::configureApplicationIdentity();
    app::RunningApplication running(*QCoreApplication::instance(), QCoreApplication::arguments());
    auto* editor = dynamic_cast<ComposerViewController*>(running.scene().navigationController()->topViewController());
    ASSERT_NE(editor, nullptr) << "the editor that was open comes back";
    EXPECT_TRUE(hasCameraLayer(*editor)) << "with the project's camera layer, saved before quitting";
}

} // namespace
