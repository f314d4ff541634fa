#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"
#include "PromiseOutcome.hpp"
#include "RecordingFixture.hpp"

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/ExportVideoToolbarViewController.hpp>
#include <Record/GifCanvasViewController.hpp>
#include <Record/GifRecording.hpp>
#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewWelcomeViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace record {
namespace {

using namespace std::chrono_literals;
using testing::RecordingTestHost;
using testing::waitUntil;

constexpr QSize gifSize { 96, 64 };

struct GifFile {
    int frames = 0;
    int delayMilliseconds = 0;
    std::vector<QImage> images;
};

GifFile readGif(const std::filesystem::path& path)
{
    GifFile file;
    QImageReader reader(QString::fromStdString(path.string()));
    file.frames = reader.imageCount();
    file.delayMilliseconds = reader.nextImageDelay();
    for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        file.images.push_back(image);
    }
    return file;
}

class GifRecordingTest : public testing::RecordingFixture {
protected:
    model::CompositionDocument videoDocument()
    {
        const model::VideoElement video(QUuid::createUuid(), QRectF(QPointF(0, 0), gifSize), 180, {});
        return testing::documentOf(
            { testing::fullCanvasLayer(
                video, 180, worker::VideoElementWorker::create(QUuid::createUuid(), video, workerServices)) },
            12, model::CaptureType::gif, gifSize);
    }

    model::CompositionDocument cameraDocument()
    {
        const model::CameraElement element(QUuid::createUuid());
        return testing::documentOf(
            { testing::fullCanvasLayer(element, 600,
                std::make_shared<worker::CameraElementWorker>(QUuid::createUuid(), element, workerServices)) },
            0, model::CaptureType::gif, gifSize);
    }

    std::shared_ptr<testing::Outcome> start(model::CompositionDocument document)
    {
        return testing::watch(
            recordGif(host, std::move(document), memory, gifSize.width(), gifSize.height(), 10, services));
    }

    GifToolbarViewController* gifToolbar() const
    {
        return host->preview ? dynamic_cast<GifToolbarViewController*>(host->preview->toolbarViewController().get())
                             : nullptr;
    }

    std::filesystem::path previewedGif() const
    {
        return dynamic_cast<GifCanvasViewController&>(*host->preview->canvasViewController()).fileUrl();
    }

    // Closes the ready panel and leaves with Done, deleting the unshared GIF.
    void leavePreview(const std::shared_ptr<testing::Outcome>& outcome)
    {
        auto* toolbar = gifToolbar();
        ASSERT_TRUE(
            waitUntil([&] { return dynamic_cast<PreviewWelcomeViewController*>(toolbar->presentedViewController()); }));
        toolbar->dismiss(false);
        ASSERT_TRUE(waitUntil([&] { return toolbar->presentedViewController() == nullptr; }));
        QTest::mouseClick(toolbar->doneButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) != nullptr; }));
        QMessageBox* warning = shownAlert(*toolbar);
        for (QAbstractButton* button : warning->buttons()) {
            if (warning->buttonRole(button) == QMessageBox::DestructiveRole) {
                button->click();
            }
        }
        ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    }
};

TEST_F(GifRecordingTest, OfflineStepsThroughTheCompositionAtTheDelayThenPreviewsAndHandsTheHostBack)
{
    const auto outcome = start(videoDocument());
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }));
    auto* exportToolbar = dynamic_cast<ExportVideoToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(exportToolbar, nullptr);
    EXPECT_GT(exportToolbar->progress(), 0.9F);
    EXPECT_NEAR(*host->previewRatio, 1.5, 1e-9);

    const auto gif = previewedGif();
    EXPECT_EQ(gif.parent_path(), temporary.path().toStdString());
    EXPECT_EQ(gif.extension(), ".gif");
    EXPECT_FALSE(QUuid(QString::fromStdString(gif.stem().string())).isNull());
    const GifFile file = readGif(gif);
    // Three seconds at a tenth of a second a frame.
    EXPECT_EQ(file.frames, 30);
    EXPECT_EQ(file.delayMilliseconds, 100);
    ASSERT_EQ(file.images.size(), 30U);
    EXPECT_TRUE(platform::testing::pixelMatches(file.images.front(), 48, 32, Qt::red, 40));
    EXPECT_TRUE(platform::testing::pixelMatches(file.images.back(), 48, 32, Qt::blue, 40));

    leavePreview(outcome);
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_FALSE(std::filesystem::exists(gif));
    EXPECT_EQ(host->calls,
        (std::vector<std::string> { "prepareForRecording", "showToolbar", "showPreview",
            "canvasToViewToRendererTransform", "setRenderer", "hidePreview", "recordingDidFinish" }));
    EXPECT_TRUE(alerts.messages.empty());
}

// Nothing is left to show a failure on, and nothing of the recording may stay behind.
TEST_F(GifRecordingTest, AHostGoneWhileThePreviewWaitsForDoneCancelsTheRecordingAndLetsThePreviewGo)
{
    const auto outcome = start(videoDocument());
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }));
    const std::weak_ptr toolbar = host->preview->toolbarViewController();
    host.reset();
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(waitUntil([&] { return toolbar.expired(); }));
}

TEST_F(GifRecordingTest, CancellingTheExportLeavesNoFileAndNoAlert)
{
    const auto outcome = start(videoDocument());
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* exportToolbar = dynamic_cast<ExportVideoToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(exportToolbar, nullptr);
    QTest::mouseClick(exportToolbar->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_EQ(host->preview, nullptr);
    EXPECT_TRUE(waitUntil([&] { return temporaryFiles().empty(); }));
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_EQ(host->count("recordingDidFinish"), 1);
    EXPECT_EQ(host->count("showPreview"), 0);
}

TEST_F(GifRecordingTest, LiveCountsDownThenTakesAFramePerDelayUntilStop)
{
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    const auto outcome = start(cameraDocument());
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->countdownView()->messageLabel()->text(), "Recording in:");
    EXPECT_EQ(toolbar->countdownView()->value(), 5);
    EXPECT_TRUE(toolbar->countdownView()->isVisibleTo(toolbar->view()));
    clock.advanceBy(5s);
    ASSERT_TRUE(waitUntil([&] { return toolbar->stopButton()->isVisibleTo(toolbar->view()); }));
    testing::settleQueuedWork();
    // Three seconds of frames on the recording's clock, the camera delivering 30 a second.
    for (int step = 1; step <= 90; ++step) {
        camera.source->emitFrame(step / 30.0);
        platform::async::MainQueue::drain();
        clock.advanceBy(std::chrono::milliseconds(step % 3 == 0 ? 34 : 33));
    }
    EXPECT_EQ(toolbar->timeLabelView()->tick(), 174);
    QTest::mouseClick(toolbar->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }));
    const GifFile file = readGif(previewedGif());
    EXPECT_EQ(file.frames, 30);
    EXPECT_EQ(file.delayMilliseconds, 100);
    leavePreview(outcome);
    EXPECT_EQ(host->calls.front(), "prepareForRecording");
    EXPECT_EQ(host->count("recordingDidFinish"), 1);
}

TEST_F(GifRecordingTest, LiveFramesPilingUpForTheEncoderEndTheRecordingAsTooSlowWithNothingLeft)
{
    // The encoder is held until the test lets it go (also when an assertion ends the test early).
    struct HeldQueue {
        platform::async::SerialQueue queue { "held GIF encoder" };
        std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
        HeldQueue()
        {
            queue.async([released = released] {
                while (!released->load()) {
                    std::this_thread::sleep_for(1ms);
                }
            });
        }
        ~HeldQueue() { *released = true; }
    } encoder;
    services.gifEncoderQueue = encoder.queue;
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    const auto outcome = start(cameraDocument());
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    ASSERT_NE(toolbar, nullptr);
    clock.advanceBy(5s);
    ASSERT_TRUE(waitUntil([&] { return toolbar->stopButton()->isVisibleTo(toolbar->view()); }));
    testing::settleQueuedWork();
    // At a delay of 10 a second is ten frames: the twelfth frame finds eleven waiting (a few more ticks spare).
    for (int frame = 1; frame <= 15; ++frame) {
        camera.source->emitFrame(frame / 10.0);
        platform::async::MainQueue::drain();
        clock.advanceBy(100ms);
    }
    *encoder.released = true;
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_EQ(host->count("showPreview"), 0);
    EXPECT_EQ(host->count("recordingDidFinish"), 1);
    EXPECT_EQ(alerts.messages,
        std::vector<QString> { common::localizedString(QStringLiteral("alert.failure.title")) + QStringLiteral(": ")
            + common::localizedString(QStringLiteral("record.failure.message")) });
    EXPECT_TRUE(waitUntil([&] { return temporaryFiles().empty(); }));
}

TEST_F(GifRecordingTest, ACancelledCountdownRecordsNothing)
{
    ASSERT_TRUE(camera.open(model::CameraPosition::back));
    const auto outcome = start(cameraDocument());
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    clock.advanceBy(2s);
    QTest::mouseClick(toolbar->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_EQ(host->count("showPreview"), 0);
    EXPECT_EQ(host->count("recordingDidFinish"), 1);
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(waitUntil([&] { return temporaryFiles().empty(); }));
}

} // namespace
} // namespace record
