#include "PreviewAlerts.hpp"
#include "PreviewVideoManagerFixture.hpp"

#include <Record/PreviewVideoError.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/media/VideoDecoder.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace record {
namespace {

using platform::async::MainQueue;
using namespace record::preview_testing;

class PreviewVideoExportTest : public PreviewVideoManagerTest {
protected:
    void SetUp() override { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // The camera layer over the first second, a video layer's tone (at its own 0.5) over both.
    void openWithMixer(const std::filesystem::path& movie, std::optional<model::VideoFileFormat> format = std::nullopt)
    {
        auto project = document({ layer(model::CameraElement(QUuid::createUuid()), 0, 60),
            layer(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 60, {}), 0, 120) });
        project.videoFileFormat = format;
        project.title = QStringLiteral("Beach Day");
        auto reader = std::make_shared<composition_audio_reader::CompositionAudioReader>(
            std::vector { media_test::mixTrack(prerecordedTone, 0.5F, 0, 0, 2.0) }, 0, false);
        open(movie, std::move(project), reader);
        ASSERT_TRUE(waitUntilReady());
    }

    std::optional<std::filesystem::path> exported()
    {
        std::optional<std::filesystem::path> result;
        bool settled = false;
        manager->exportMovie()
            .then([&](const std::filesystem::path& url) {
                result = url;
                settled = true;
            })
            .catchError([&](const std::exception_ptr&) { settled = true; });
        EXPECT_TRUE(MainQueue::runUntil([&] { return settled; }, patience));
        return result;
    }

    // The alert over the preview, if one shows.
    QMessageBox* alert() { return shownAlert(toolbar()); }

    bool alertShows()
    {
        return MainQueue::runUntil([&] { return alert() != nullptr; }, patience);
    }

    void clickAlertButton(QMessageBox::ButtonRole role)
    {
        QMessageBox* shown = alert();
        ASSERT_NE(shown, nullptr);
        for (QAbstractButton* button : shown->buttons()) {
            if (shown->buttonRole(button) == role) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button of that role";
    }

    // A 440 Hz tone, told apart from the microphone's 1 kHz one.
    std::filesystem::path prerecordedTone
        = media_test::writeToneWav(folder.file("tone.wav"), 44100, 2, 2.0, 440.0, 1.0F);
};

TEST_F(PreviewVideoExportTest, EveryFormatExportsItsCodecWithTheMixersLevels)
{
    struct Case {
        model::VideoFileFormat format;
        platform::media::VideoCodec recorded; // what the recording engine writes for it
        int alpha;
        const char* extension;
        const char* codec;
    };
    const Case cases[] = {
        { model::VideoFileFormat::mov, platform::media::VideoCodec::h264, 255, ".mov", "h264" },
        { model::VideoFileFormat::mp4, platform::media::VideoCodec::h264, 255, ".mp4", "h264" },
        { model::VideoFileFormat::hevc, platform::media::VideoCodec::hevc, 255, ".mov", "hevc" },
        { model::VideoFileFormat::hevcWithAlpha, platform::media::VideoCodec::prores4444, 120, ".mov", "prores" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(model::rawValue(test.format).toStdString());
        const auto movie = media_test::writeClip(folder.file(model::rawValue(test.format).toStdString() + ".mov"),
            { .codec = test.recorded, .frameCount = 60, .frameRate = 30, .withTone = true, .alpha = test.alpha });
        openWithMixer(movie, test.format);
        manager->setAudioLevel(AudioMixerChangeType::camera, 0.6F);
        manager->setAudioLevel(AudioMixerChangeType::prerec, 0.8F);

        const auto url = exported();
        ASSERT_TRUE(url);
        EXPECT_EQ(url->extension(), test.extension);
        EXPECT_EQ(url->stem().string().size(), 36u); // "<UUID>.<extension>"
        EXPECT_EQ(media_test::videoCodecName(*url), test.codec);
        // The camera at 0.6 over the first second beside the layer's tone at 0.5 × 0.8; the tone alone after.
        EXPECT_NEAR(media_test::rootMeanSquare(*url, 0.2, 0.9), std::sqrt((0.3 * 0.3 + 0.4 * 0.4) / 2), 0.03);
        EXPECT_NEAR(media_test::rootMeanSquare(*url, 1.2, 1.9), 0.4 / std::sqrt(2.0), 0.03);
        platform::media::VideoDecoder decoder(*url);
        const auto frame = decoder.frameAt(0.5);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(media_test::centerColor(*frame->pixels).alpha(), test.alpha, 2); // ProRes keeps its alpha

        manager->cleanUp();
        EXPECT_FALSE(std::filesystem::exists(*url));
        EXPECT_FALSE(std::filesystem::exists(movie));
    }
}

TEST_F(PreviewVideoExportTest, AnExportIsReusedUntilALevelChanges)
{
    openWithMixer(recording);
    const auto first = exported();
    ASSERT_TRUE(first && std::filesystem::exists(*first));
    const auto written = std::filesystem::last_write_time(*first);
    EXPECT_EQ(exported(), first); // the same file, not written again
    EXPECT_EQ(std::filesystem::last_write_time(*first), written);

    manager->setAudioLevel(AudioMixerChangeType::prerec, 0.3F);
    const auto second = exported();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(*first));
    EXPECT_TRUE(std::filesystem::exists(*second));
    manager->cleanUp();
}

TEST_F(PreviewVideoExportTest, AMovieWithoutCameraSharesTheRecordingItself)
{
    open(
        recording, document({ layer(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 60, {}), 0, 120) }));
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(exported(), recording);
    EXPECT_FALSE(manager->outputURL());
}

TEST_F(PreviewVideoExportTest, AGoneManagerRejectsItsExportWithNilSelf)
{
    openWithMixer(recording);
    std::optional<PreviewVideoError> error;
    manager->exportMovie().catchError<PreviewVideoException>(
        [&](const PreviewVideoException& failure) { error = failure.code(); });
    manager.reset();
    ASSERT_TRUE(MainQueue::runUntil([&] { return error.has_value(); }, patience));
    EXPECT_EQ(*error, PreviewVideoError::nilSelf);
}

TEST_F(PreviewVideoExportTest, AFailedExportSaysSoInWordsOnceThePanelHidesAndDoneStillWarns)
{
    openWithMixer(recording);
    std::filesystem::remove(recording); // the picture's source is gone
    QTest::mouseClick(toolbar().activityButton(), Qt::LeftButton);
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(alert()->windowTitle(), common::localizedString(QStringLiteral("alert.failure.title")));
    // The application's words: the exporter's own (its error's name, the file) go to the log.
    EXPECT_EQ(alert()->text(), common::localizedString(QStringLiteral("preview.video-export-failure.message")));
    EXPECT_FALSE(manager->canvasViewController()->progressContainerView()->isVisible());
    EXPECT_TRUE(toolbar().isEnabled());
    EXPECT_FALSE(manager->outputURL());
    clickAlertButton(QMessageBox::AcceptRole);

    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(alert()->text(), common::localizedString(QStringLiteral("preview.video-warning.message")));
}

TEST_F(PreviewVideoExportTest, DoneDuringAnExportStopsItAndLeavesNoFile)
{
    const auto longRecording = media_test::writeClip(
        folder.file("long.mov"), { .size = { 320, 240 }, .frameCount = 60, .frameRate = 30, .withTone = true });
    openWithMixer(longRecording, model::VideoFileFormat::hevc); // encoded again: it takes a while
    manager->exportAndShare();
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->isExporting(); }, patience));
    const auto output = *manager->outputURL();
    EXPECT_FALSE(toolbar().isEnabled());

    bool proceed = false;
    manager->confirmDone().then([&](bool answer) {
        proceed = answer;
        manager->cleanUp();
    });
    ASSERT_TRUE(MainQueue::runUntil([&] { return proceed; }, patience));
    EXPECT_FALSE(manager->isExporting());
    MainQueue::drain();
    EXPECT_EQ(alert(), nullptr); // Done's own cancelling is no failure to report
    EXPECT_EQ(manager->presentedShareSheet(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(longRecording));
    for (const auto& entry : std::filesystem::directory_iterator(output.parent_path())) {
        EXPECT_EQ(entry.path().string().find(output.stem().string()), std::string::npos)
            << entry.path(); // no partial file
    }
}

TEST_F(PreviewVideoExportTest, SaveShowsProgressThenTheShareSheetSavesAndDoneNeedsNoWarning)
{
    const auto longRecording = media_test::writeClip(
        folder.file("long.mov"), { .size = { 320, 240 }, .frameCount = 90, .frameRate = 30, .withTone = true });
    openWithMixer(longRecording, model::VideoFileFormat::hevc);
    QTest::mouseClick(toolbar().activityButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->isExporting(); }, patience));
    QWidget* panel = manager->canvasViewController()->progressContainerView();
    EXPECT_TRUE(panel->isVisible());
    for (QWidget* control : std::initializer_list<QWidget*> { toolbar().playButton(), toolbar().scrubberSlider(),
             toolbar().audioMixerButton(), toolbar().activityButton(), toolbar().doneButton() }) {
        EXPECT_FALSE(control->isEnabled());
    }
    // The bar follows the export.
    ASSERT_TRUE(MainQueue::runUntil(
        [&] { return manager->canvasViewController()->progressView()->value() > 0 || !manager->isExporting(); },
        patience));
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        if (!manager->isExporting()) {
            break;
        }
        const platform::ui::testing::AppearanceScope scope(appearance);
        QCoreApplication::processEvents();
        host.grab().toImage().save(platform::testing::artifactPath(appearance == platform::ui::Appearance::light
                ? QStringLiteral("preview-export-progress-light.png")
                : QStringLiteral("preview-export-progress-dark.png")));
    }

    platform::ui::ShareSheet* sheet = nullptr;
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            sheet = manager->presentedShareSheet();
            return sheet != nullptr && sheet->view()->isVisible();
        },
        patience));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(toolbar().isEnabled());
    EXPECT_EQ(sheet->item().path, manager->outputURL());
    host.grab().toImage().save(platform::testing::artifactPath(QStringLiteral("preview-share-sheet.png")));

    QTest::mouseClick(sheet->button(platform::ui::ShareActivityType::save), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return sheet->saveDialog() && sheet->saveDialog()->isVisible(); }, patience));
    auto* proposed = sheet->saveDialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(proposed, nullptr);
    EXPECT_EQ(QFileInfo(proposed->text()).completeBaseName(), QStringLiteral("Beach Day")) << "the project's title";
    // The user picks a file in a folder of their own and saves.
    QTemporaryDir sandbox;
    sheet->saveDialog()->selectFile(sandbox.filePath(QStringLiteral("My Movie.mov")));
    static_cast<QDialog*>(sheet->saveDialog())->accept(); // the dialog's own checks, as its Save button

    ASSERT_TRUE(alertShows());
    EXPECT_EQ(alert()->windowTitle(), common::localizedString(QStringLiteral("alert.success.title")));
    EXPECT_EQ(alert()->text(), common::localizedString(QStringLiteral("preview.video-export-success.message")));
    EXPECT_TRUE(manager->hasSavedVideo());
    const std::filesystem::path saved = sandbox.filePath(QStringLiteral("My Movie.mov")).toStdString();
    EXPECT_EQ(media_test::videoCodecName(saved), "hevc");
    EXPECT_NEAR(platform::media::probeAsset(saved).duration, 3.0, 0.1);
    const auto output = *manager->outputURL();
    clickAlertButton(QMessageBox::AcceptRole);

    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return dones == 1; }, patience));
    EXPECT_EQ(alert(), nullptr); // no warning
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(longRecording));
    EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST_F(PreviewVideoExportTest, SavePausesPlaybackAndClosesTheMixerFirst)
{
    openWithMixer(recording);
    manager->togglePlayback();
    QTest::mouseClick(toolbar().audioMixerButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil(
        [&] { return dynamic_cast<AudioMixerViewController*>(toolbar().presentedViewController()) != nullptr; },
        patience));
    ASSERT_TRUE(manager->isPlaying());

    manager->exportAndShare();
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(toolbar().playButton()->isSelected());
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->presentedShareSheet() != nullptr; }, patience));
    EXPECT_EQ(dynamic_cast<AudioMixerViewController*>(toolbar().presentedViewController()), nullptr);
}

TEST_F(PreviewVideoExportTest, ClosingTheShareSheetShowsNothingAndDoneStillWarns)
{
    openWithMixer(recording);
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(host));
    // The ready sheet's Save runs the same flow as the toolbar's; Ctrl+S does too.
    for (const bool fromReadySheet : { true, false }) {
        if (fromReadySheet) {
            manager->showReadyMessage();
            PreviewWelcomeViewController* ready = nullptr;
            ASSERT_TRUE(MainQueue::runUntil(
                [&] {
                    ready = dynamic_cast<PreviewWelcomeViewController*>(toolbar().presentedViewController());
                    return ready != nullptr && ready->view()->isVisible();
                },
                patience));
            QTest::mouseClick(ready->saveButton(), Qt::LeftButton);
        } else {
            platform::testing::keyClickActive(&host, Qt::Key_S, Qt::ControlModifier);
        }
        // Escape closes it once it has come up.
        ASSERT_TRUE(MainQueue::runUntil(
            [&] {
                const auto* sheet = manager->presentedShareSheet();
                return sheet != nullptr
                    && sheet->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
            },
            patience));
        platform::testing::keyClickActive(&host, Qt::Key_Escape);
        ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar().presentedViewController() == nullptr; }, patience));
        MainQueue::drain();
        EXPECT_EQ(alert(), nullptr);
        EXPECT_FALSE(manager->hasSavedVideo());
    }
    QTest::mouseClick(toolbar().doneButton(), Qt::LeftButton);
    ASSERT_TRUE(alertShows());
    EXPECT_EQ(alert()->text(), common::localizedString(QStringLiteral("preview.video-warning.message")));
    clickAlertButton(QMessageBox::DestructiveRole);
    ASSERT_TRUE(MainQueue::runUntil([&] { return dones == 1; }, patience));
}

} // namespace
} // namespace record
