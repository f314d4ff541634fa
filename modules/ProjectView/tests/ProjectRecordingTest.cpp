// Recording and capturing from the project screen: the engine's toolbars and previews take the screen's own
// layout and hand it back afterwards.
#include "ProjectStage.hpp"

#include <AppearanceScreenshots.hpp>

#include <ProjectView/ProjectToolbarViewController.hpp>

#include <Common/Constants.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Record/CountdownToolbarViewController.hpp>
#include <Record/ExportVideoToolbarViewController.hpp>
#include <Record/GifCanvasViewController.hpp>
#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewImageCanvasViewController.hpp>
#include <Record/PreviewImageToolbarViewController.hpp>
#include <Record/PreviewVideoManager.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>

#include <QAbstractButton>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace project_view {
namespace {

// The generated project without its camera layer, of the given capture type.
model::CompositionDocument withoutCamera(model::CompositionDocument document, model::CaptureType captureType)
{
    auto& layers = document.composition.composedElements;
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                     [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); }),
        layers.end());
    document.captureType = captureType;
    return document;
}

struct RecordingStage {
    explicit RecordingStage(const model::CompositionDocument& document)
        : stage(document, {}, { 480, 800 }, recording())
    {
    }

    record::RecordingServices recording()
    {
        record::RecordingServices made(&installedVideoLocator);
        made.temporaryFolder = temporary.path().toStdString();
        made.presentAlert = [this](std::unique_ptr<QMessageBox> alert) { alerts.push_back(alert->text()); };
        return made;
    }

    // Closes the ready sheet the toolbar presents, then leaves with Done and discards what was made.
    static void leaveWithDone(platform::ui::ViewController& toolbar, QAbstractButton* done)
    {
        ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar.presentedViewController() != nullptr; }, 60s));
        toolbar.dismiss(false);
        ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar.presentedViewController() == nullptr; }, 30s));
        QTest::mouseClick(done, Qt::LeftButton);
        QMessageBox* alert = nullptr;
        ASSERT_TRUE(MainQueue::runUntil([&] { return (alert = openAlert()) != nullptr; }, 30s));
        for (QAbstractButton* button : alert->buttons()) {
            if (alert->buttonRole(button) == QMessageBox::DestructiveRole) {
                button->click();
                break;
            }
        }
    }

    [[nodiscard]] bool isBackToItsOwnToolbar() const
    {
        const ProjectViewController& project = *stage.project;
        return project.toolbarViewController().get() == &project.projectToolbarViewController()
            && project.canvasViewController() == nullptr && platform::ui::Animator::runningCount() == 0
            && !project.isExpanded();
    }

    QTemporaryDir temporary;
    std::vector<QString> alerts;
    ProjectStage stage;
};

TEST(ProjectRecordingTest, AnOfflineMovieIsPreviewedInTheScreensLayoutAndTheScreenComesBack)
{
    GeneratedProject generated(30);
    RecordingStage recording(withoutCamera(generated.document, model::CaptureType::video));
    ProjectViewController& project = *recording.stage.project;
    ASSERT_TRUE(recording.stage.shows(30));

    QTest::mouseClick(project.projectToolbarViewController().recordVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.recordVideoManager() != nullptr; }, 30s));
    const auto manager = project.recordVideoManager();
    // The export toolbar in place of the project's while the movie is written.
    const bool exporting = MainQueue::runUntil(
        [&] {
            return dynamic_cast<record::ExportVideoToolbarViewController*>(project.toolbarViewController().get())
                != nullptr
                && platform::ui::Animator::runningCount() == 0;
        },
        60s);
    if (exporting) {
        recording.stage.window.grab().save(platform::testing::artifactPath("ProjectView-recording-light.png"));
    }
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            return manager->previewVideoManager() != nullptr && project.canvasViewController() != nullptr
                && platform::ui::Animator::runningCount() == 0;
        },
        3min));
    const auto& preview = *manager->previewVideoManager();
    EXPECT_EQ(project.toolbarViewController(), preview.toolbarViewController());
    EXPECT_EQ(project.canvasViewController(), preview.canvasViewController());
    EXPECT_TRUE(project.isExpanded());
    EXPECT_FALSE(project.playButton()->isVisible());
    EXPECT_EQ(preview.canvasViewController()->view()->parentWidget(), project.canvasContainerView());

    RecordingStage::leaveWithDone(*preview.toolbarViewController(), preview.toolbarViewController()->doneButton());
    ASSERT_TRUE(MainQueue::runUntil([&] { return recording.isBackToItsOwnToolbar(); }, 60s));
    EXPECT_EQ(project.recordVideoManager(), nullptr);
    EXPECT_TRUE(project.playButton()->isVisible());
    EXPECT_TRUE(recording.stage.shows(30));
    EXPECT_TRUE(recording.alerts.empty());
}

TEST(ProjectRecordingTest, WhileAMovieIsRecordedLiveTheArrowsTurnPdfPagesAtTheRecordedTick)
{
    const platform::testing::FocusLock focus;
    GeneratedProject generated(30);
    RecordingStage recording(stored_project::withLastingPdf(stored_project::withThreePagePdf(generated.document)));
    ProjectViewController& project = *recording.stage.project;
    ASSERT_TRUE(platform::testing::showActive(recording.stage.window));
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.isCameraUsed(); }, 60s));
    const auto pdf = pdfWorker(project);
    ASSERT_NE(pdf, nullptr);

    QTest::mouseClick(project.projectToolbarViewController().recordVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return project.recordVideoManager() != nullptr; }, 30s));
    const auto manager = project.recordVideoManager();
    // After the five-second countdown the camera's frames move the recorded tick on.
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->currentTick() > 0; }, 60s));
    auto* countdown = dynamic_cast<record::CountdownToolbarViewController*>(project.toolbarViewController().get());
    ASSERT_NE(countdown, nullptr);
    SCOPED_TRACE(testing::Message() << "recorded tick " << manager->currentTick() << ", focus on "
                                    << (QApplication::focusWidget() != nullptr
                                               ? QApplication::focusWidget()->metaObject()->className()
                                               : "nothing"));
    platform::testing::keyClickActive(&recording.stage.window, Qt::Key_Right);
    EXPECT_EQ(pdf->pageIndex(), 1);
    platform::testing::keyClickActive(&recording.stage.window, Qt::Key_Left);
    EXPECT_EQ(pdf->pageIndex(), 0);

    QTest::mouseClick(countdown->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            return manager->previewVideoManager() != nullptr && project.canvasViewController() != nullptr
                && platform::ui::Animator::runningCount() == 0;
        },
        3min));
    const auto& preview = *manager->previewVideoManager();
    RecordingStage::leaveWithDone(*preview.toolbarViewController(), preview.toolbarViewController()->doneButton());
    ASSERT_TRUE(MainQueue::runUntil([&] { return recording.isBackToItsOwnToolbar(); }, 60s));
    EXPECT_EQ(project.recordVideoManager(), nullptr);
    EXPECT_TRUE(recording.alerts.empty());
}

TEST(ProjectRecordingTest, AGifIsRecordedAtTheProjectsOutputSizeAndFrameDelay)
{
    GeneratedProject generated(30);
    auto document = withoutCamera(generated.document, model::CaptureType::gif);
    document.gifFrameRate = model::GifFrameRate::cs8;
    RecordingStage recording(document);
    ProjectViewController& project = *recording.stage.project;
    ASSERT_TRUE(recording.stage.shows(30));

    QTest::mouseClick(project.projectToolbarViewController().recordVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
            return dynamic_cast<record::GifCanvasViewController*>(project.canvasViewController().get()) != nullptr
                && platform::ui::Animator::runningCount() == 0;
        },
        3min));
    const auto& canvas = dynamic_cast<record::GifCanvasViewController&>(*project.canvasViewController());
    QImageReader reader(QString::fromStdString(canvas.fileUrl().string()));
    const QImage first = reader.read();
    ASSERT_FALSE(first.isNull()) << reader.errorString().toStdString();
    const auto size = project_settings::outputSize(project_settings::CompositionDocumentSettings(document));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(first.size(), QSize(static_cast<int>(size->width), static_cast<int>(size->height)));
    // Eight hundredths of a second between frames.
    EXPECT_EQ(reader.nextImageDelay(), 80);

    auto* toolbar = dynamic_cast<record::GifToolbarViewController*>(project.toolbarViewController().get());
    ASSERT_NE(toolbar, nullptr);
    RecordingStage::leaveWithDone(*toolbar, toolbar->doneButton());
    ASSERT_TRUE(MainQueue::runUntil([&] { return recording.isBackToItsOwnToolbar(); }, 60s));
    EXPECT_TRUE(recording.stage.shows(30));
    EXPECT_TRUE(recording.alerts.empty());
}

TEST(ProjectRecordingTest, AnImageProjectRecordsNothingAndCapturesAStillWhoseSettingsItKeeps)
{
    GeneratedProject generated(30);
    RecordingStage recording(withoutCamera(generated.document, model::CaptureType::image));
    ProjectViewController& project = *recording.stage.project;
    ASSERT_TRUE(recording.stage.shows(30));

    project.record();
    QApplication::processEvents();
    EXPECT_EQ(project.recordVideoManager(), nullptr);
    EXPECT_TRUE(recording.isBackToItsOwnToolbar());

    QTest::mouseClick(project.projectToolbarViewController().captureImageButton(), Qt::LeftButton);
    ASSERT_NE(project.captureImageManager(), nullptr);
    const auto manager = project.captureImageManager();
    ASSERT_TRUE(MainQueue::runUntil(
        [&] { return manager->previewImageManager() != nullptr && project.canvasViewController() != nullptr; }, 60s));
    const auto& preview = *manager->previewImageManager();
    EXPECT_EQ(project.canvasViewController(), preview.canvasViewController());
    RecordingStage::leaveWithDone(*preview.toolbarViewController(), preview.toolbarViewController()->doneButton());
    ASSERT_TRUE(MainQueue::runUntil([&] { return recording.isBackToItsOwnToolbar(); }, 60s));
    // Done handed the preview's format and quality to the document.
    EXPECT_EQ(project.compositionDocument().imageFormat, preview.format());
    EXPECT_EQ(project.compositionDocument().imageQuality, preview.quality());
    EXPECT_TRUE(recording.stage.shows(30));
}

TEST(ProjectRecordingTest, AStillHoldsEveryLayerAsTheScreenShowsItAtThePlayhead)
{
    GeneratedProject generated(90);
    auto document = withoutCamera(generated.document, model::CaptureType::image);
    document.imageFormat = model::ImageFormat::png;
    RecordingStage recording(document);
    ProjectViewController& project = *recording.stage.project;
    ASSERT_TRUE(recording.stage.shows(90));

    project.captureImage();
    const auto manager = project.captureImageManager();
    ASSERT_TRUE(MainQueue::runUntil([&] { return manager->previewImageManager() != nullptr; }, 60s));
    const QImage& still = manager->previewImageManager()->canvasViewController()->image();
    const double scale = static_cast<double>(still.width()) / stored_project::canvasWidth;
    for (const auto& probe : stored_project::probes()) {
        EXPECT_TRUE(platform::testing::pixelMatches(still, static_cast<int>(probe.pixel.x() * scale),
            static_cast<int>(probe.pixel.y() * scale), probe.atTick90, 40))
            << probe.layer;
    }
    const auto& preview = *manager->previewImageManager();
    RecordingStage::leaveWithDone(*preview.toolbarViewController(), preview.toolbarViewController()->doneButton());
    ASSERT_TRUE(MainQueue::runUntil([&] { return recording.isBackToItsOwnToolbar(); }, 60s));
    EXPECT_TRUE(recording.alerts.empty());
}

TEST(ProjectRecordingTest, AsAHostTheScreenMirrorsFrontCameraFramesAndShowsTransparencyBehindTheCanvas)
{
    GeneratedProject generated(30);
    RecordingStage recording(withoutCamera(generated.document, model::CaptureType::image));
    ProjectViewController& project = *recording.stage.project;
    ASSERT_TRUE(recording.stage.shows(30));
    EXPECT_EQ(project.textureTransform(640, 480), QTransform());

    const auto background = [&] { return project.canvasContainerView()->palette().brush(QPalette::Window); };
    struct Case {
        std::optional<model::ImageFormat> format;
        std::optional<double> storedQuality;
        bool checkerboard;
    };
    for (const auto& [format, storedQuality, checkerboard] : {
             Case { model::ImageFormat::png, 0.7, true },
             Case { model::ImageFormat::jpeg, 0.7, false },
         }) {
        project.setImageSettings(format, 0.7);
        EXPECT_EQ(project.compositionDocument().imageFormat, format);
        EXPECT_EQ(project.compositionDocument().imageQuality, storedQuality);
        EXPECT_EQ(background().style() == Qt::TexturePattern, checkerboard);
    }
    // Without a format the quality goes too.
    project.setImageSettings(std::nullopt, 0.7);
    EXPECT_FALSE(project.compositionDocument().imageQuality.has_value());
}

TEST(ProjectRecordingTest, Screenshots)
{
    GeneratedProject generated(30);
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        RecordingStage recording(withoutCamera(generated.document, model::CaptureType::image));
        ProjectViewController& project = *recording.stage.project;
        ASSERT_TRUE(recording.stage.shows(30));
        const QString suffix = appearance == platform::ui::Appearance::light ? "light" : "dark";
        // A transparent export shows the checkerboard behind the canvas.
        project.setImageSettings(model::ImageFormat::png, 1);
        recording.stage.window.grab().save(
            platform::testing::artifactPath(QStringLiteral("ProjectView-transparent-%1.png").arg(suffix)));

        project.captureImage();
        const auto manager = project.captureImageManager();
        ASSERT_TRUE(MainQueue::runUntil(
            [&] {
                return manager->previewImageManager() != nullptr && project.canvasViewController() != nullptr
                    && platform::ui::Animator::runningCount() == 0;
            },
            60s));
        const auto& toolbar = *manager->previewImageManager()->toolbarViewController();
        ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar.presentedViewController() != nullptr; }, 60s));
        recording.stage.window.grab().save(
            platform::testing::artifactPath(QStringLiteral("ProjectView-preview-%1.png").arg(suffix)));
        RecordingStage::leaveWithDone(*manager->previewImageManager()->toolbarViewController(),
            manager->previewImageManager()->toolbarViewController()->doneButton());
        ASSERT_TRUE(MainQueue::runUntil([&] { return recording.isBackToItsOwnToolbar(); }, 60s));
    }
}

} // namespace
} // namespace project_view
