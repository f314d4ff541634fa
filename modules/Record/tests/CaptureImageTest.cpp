#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"
#include "PromiseOutcome.hpp"
#include "RecordingTestHost.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/CaptureImageManager.hpp>
#include <Record/CountdownToolbarViewController.hpp>

#include <Common/LocalizedString.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace record {
namespace {

using namespace std::chrono_literals;
using testing::RecordingTestHost;
using testing::waitUntil;

class CaptureImageTest : public ::testing::Test {
protected:
    CaptureImageTest()
    {
        workerServices.camera = camera.camera.get();
        services.camera = camera.camera.get();
        services.scheduler = &clock;
        services.presentAlert = alerts.presenter();
    }

    model::CompositionDocument document(bool withCamera)
    {
        std::vector<model::ComposedElement> layers;
        if (withCamera) {
            const model::CameraElement element(QUuid::createUuid());
            layers.push_back(testing::fullCanvasLayer(element, 600,
                std::make_shared<worker::CameraElementWorker>(QUuid::createUuid(), element, workerServices)));
        }
        auto made = testing::documentOf(std::move(layers), 0, model::CaptureType::image, { 96, 64 });
        made.imageFormat = model::ImageFormat::jpeg;
        made.imageQuality = 0.6;
        made.outputResolution = model::OutputResolution::low;
        return made;
    }

    std::shared_ptr<testing::Outcome> start(model::CompositionDocument captured)
    {
        memory->setComposition(captured.composition);
        manager = CaptureImageManager::make(std::move(captured), memory, services);
        manager->client = host;
        return testing::watch(manager->captureImage());
    }

    // Leaves the preview with Done, deleting the unshared still.
    void leave(const std::shared_ptr<testing::Outcome>& outcome)
    {
        ASSERT_TRUE(waitUntil([&] { return manager->previewImageManager() != nullptr && host->preview != nullptr; }));
        auto& toolbar = *manager->previewImageManager()->toolbarViewController();
        ASSERT_TRUE(waitUntil([&] { return toolbar.presentedViewController() != nullptr; }));
        toolbar.dismiss(false);
        ASSERT_TRUE(waitUntil([&] { return toolbar.presentedViewController() == nullptr; }));
        QTest::mouseClick(toolbar.doneButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return shownAlert(toolbar) != nullptr; }));
        for (QAbstractButton* button : shownAlert(toolbar)->buttons()) {
            if (shownAlert(toolbar)->buttonRole(button) == QMessageBox::DestructiveRole) {
                button->click();
                break;
            }
        }
        ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    }

    testing::SyntheticCamera camera;
    worker::WorkerServices workerServices;
    platform::reactive::VirtualTimeScheduler clock;
    testing::ShownAlerts alerts;
    RecordingServices services { testing::fixedVideoLocation(std::nullopt) };
    std::shared_ptr<memory_manager::MemoryManager> memory = std::make_shared<memory_manager::MemoryManager>();
    std::shared_ptr<RecordingTestHost> host = std::make_shared<RecordingTestHost>();
    std::shared_ptr<CaptureImageManager> manager;
};

TEST_F(CaptureImageTest, WithoutACameraTheCompositionIsRenderedAtOnce)
{
    const auto captured = document(false);
    const project_settings::CompositionDocumentSettings settings(captured);
    const auto expected
        = project_settings::outputPixelSize(settings, project_settings::videoOutputSize(settings).height, false);
    const auto outcome = start(captured);
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }));
    const QImage& still = manager->previewImageManager()->canvasViewController()->image();
    EXPECT_EQ(still.size(), QSize(static_cast<int>(expected.width), static_cast<int>(expected.height)));
    EXPECT_DOUBLE_EQ(*host->previewRatio, static_cast<double>(still.width()) / still.height());
    EXPECT_EQ(manager->previewImageManager()->format(), model::ImageFormat::jpeg);
    EXPECT_DOUBLE_EQ(manager->previewImageManager()->quality(), 0.6);
    leave(outcome);
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_EQ(host->calls,
        (std::vector<std::string> {
            "prepareForRecording", "showPreview", "setImageSettings", "hidePreview", "recordingDidFinish" }));
    ASSERT_TRUE(host->imageSettings);
    EXPECT_EQ(host->imageSettings->first, model::ImageFormat::jpeg);
    EXPECT_DOUBLE_EQ(host->imageSettings->second, 0.6);
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(CaptureImageTest, TheStillShowsItsLayersAsTheyAreAtThePlayhead)
{
    // A movie red for its first second and a half, then blue; the playhead at two seconds. Its layer's worker is
    // not loaded yet: the still waits for its frame there.
    QTemporaryDir media;
    workerServices.storedVideos = std::make_shared<testing::FixedVideo>(testing::writeRedThenBlueClip(media.path()));
    const QSizeF canvas(96, 64);
    const model::VideoElement video(QUuid::createUuid(), QRectF(QPointF(0, 0), canvas), 180, {});
    auto captured
        = testing::documentOf({ testing::fullCanvasLayer(video, 180,
                                  worker::VideoElementWorker::create(QUuid::createUuid(), video, workerServices)) },
            120, model::CaptureType::image, canvas);
    captured.imageFormat = model::ImageFormat::png;
    const auto outcome = start(captured);
    ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }));
    const QImage& still = manager->previewImageManager()->canvasViewController()->image();
    EXPECT_TRUE(platform::testing::pixelMatches(still, still.width() / 2, still.height() / 2, Qt::blue, 40))
        << "the movie's frame at the playhead, opaque";
    leave(outcome);
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(CaptureImageTest, TheBackCameraTakesAPhotoAtOnceTheFrontOneAfterThreeSeconds)
{
    for (const auto position : { model::CameraPosition::back, model::CameraPosition::front }) {
        const bool front = position == model::CameraPosition::front;
        SCOPED_TRACE(front ? "front" : "back");
        host = std::make_shared<RecordingTestHost>();
        ASSERT_TRUE(camera.open(position));
        const auto outcome = start(document(true));
        if (front) {
            ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
            auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
            ASSERT_NE(toolbar, nullptr);
            EXPECT_EQ(toolbar->countdownView()->messageLabel()->text(), "Capturing in:");
            EXPECT_EQ(toolbar->countdownView()->value(), 3);
            clock.advanceBy(2s);
            testing::settleQueuedWork();
            EXPECT_EQ(host->preview, nullptr);
            clock.advanceBy(1s);
            // No stop button after a still's countdown.
            EXPECT_FALSE(toolbar->stopButton()->isVisibleTo(toolbar->view()));
        }
        ASSERT_TRUE(waitUntil([&] { return host->preview != nullptr; }));
        const QImage& still = manager->previewImageManager()->canvasViewController()->image();
        // The camera's test pattern fills the still: it is not one flat colour.
        EXPECT_NE(still.pixelColor(2, still.height() / 2), still.pixelColor(still.width() - 3, still.height() / 2));
        leave(outcome);
        EXPECT_EQ(host->count("showToolbar"), front ? 1 : 0);
        EXPECT_EQ(host->count("recordingDidFinish"), 1);
        EXPECT_EQ(host->count("setImageSettings"), 1);
    }
}

TEST_F(CaptureImageTest, ACancelledCountdownTakesNoPhotoAndShowsNothing)
{
    ASSERT_TRUE(camera.open(model::CameraPosition::front));
    const auto outcome = start(document(true));
    ASSERT_TRUE(waitUntil([&] { return host->recordToolbar != nullptr; }));
    auto* toolbar = dynamic_cast<CountdownToolbarViewController*>(host->recordToolbar.get());
    clock.advanceBy(1s);
    QTest::mouseClick(toolbar->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_EQ(host->calls,
        (std::vector<std::string> { "prepareForRecording", "showToolbar", "hidePreview", "recordingDidFinish" }));
    EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(CaptureImageTest, AHostGoneBeforeThePreviewEndsTheCapture)
{
    const auto outcome = start(document(false));
    host.reset();
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_TRUE(outcome->fulfilled);
    ASSERT_EQ(alerts.messages.size(), 1U);
    // In words from the translations, not the error's code.
    EXPECT_EQ(alerts.messages.front(),
        common::localizedString(QStringLiteral("alert.failure.title")) + QStringLiteral(": ")
            + common::localizedString(QStringLiteral("record.failure.message")));
}

// Nothing is left to show a failure on, and nothing of the capture may stay behind.
TEST_F(CaptureImageTest, AHostGoneWhileThePreviewWaitsForDoneCancelsTheCaptureAndLetsThePreviewGo)
{
    const auto outcome = start(document(false));
    ASSERT_TRUE(waitUntil([&] { return manager->previewImageManager() != nullptr && host->preview != nullptr; }));
    const std::weak_ptr toolbar = manager->previewImageManager()->toolbarViewController();
    const std::weak_ptr capture = manager;
    manager.reset();
    host.reset();
    ASSERT_TRUE(waitUntil([&] { return outcome->settled; }));
    EXPECT_TRUE(outcome->fulfilled);
    EXPECT_TRUE(alerts.messages.empty());
    EXPECT_TRUE(waitUntil([&] { return capture.expired() && toolbar.expired(); }));
}

} // namespace
} // namespace record
