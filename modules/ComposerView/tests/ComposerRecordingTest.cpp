// The editor as the recording engine's host: how a camera picture is placed, a still taken from the capture
// button showing in its preview while a second tap is ignored, a GIF and a live camera movie recorded, previewed
// and left, and a preview left open when the editor goes.
#include "ComposerFixtures.hpp"
#include "EditorStage.hpp"

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <Camera/Camera.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Record/CountdownToolbarViewController.hpp>
#include <Record/CountdownView.hpp>
#include <Record/GifCanvasViewController.hpp>
#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewImageCanvasViewController.hpp>
#include <Record/PreviewImageToolbarViewController.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/PreviewViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <QAbstractButton>
#include <QImageReader>
#include <QTemporaryDir>

#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <AppearanceScreenshots.hpp>

#include <QScreen>

namespace {

using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;

TEST(ComposerRecordingTest, TexturesAreFittedIntoTheSizingViewAndMirrored)
{
    struct Case {
        const char* name;
        QSizeF texture;
        bool mirrored;
        QPointF corner; // the quad's (-1, 1): the picture's top left
        QPointF expected; // in the view's clip space
    };
    // A 1000 × 800 view whose sizing view is 800 × 450 at (100, 100).
    const QRectF frame(100, 100, 800, 450);
    const Case cases[] = {
        { "same aspect fills the frame", { 1920, 1080 }, false, { -1, 1 }, { -0.8, 0.75 } },
        { "same aspect, far corner", { 1920, 1080 }, false, { 1, -1 }, { 0.8, -0.375 } },
        { "mirrored: the left edge on the right", { 1920, 1080 }, true, { -1, 1 }, { 0.8, 0.75 } },
        { "a square picture fits the height", { 500, 500 }, false, { -1, 1 }, { -0.45, 0.75 } },
    };
    for (const Case& each : cases) {
        const QTransform transform = composer_view::textureTransform(
            each.texture.width(), each.texture.height(), frame, QSizeF(1000, 800), each.mirrored);
        const QPointF mapped = transform.map(each.corner);
        EXPECT_NEAR(mapped.x(), each.expected.x(), 1e-9) << each.name;
        EXPECT_NEAR(mapped.y(), each.expected.y(), 1e-9) << each.name;
    }
}

TEST(ComposerRecordingTest, AStillFromTheCaptureButtonShowsInItsPreview)
{
    auto document = composer_view_test::emptyDocument();
    document.captureType = model::CaptureType::image;
    EditorStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.capture();
    EXPECT_TRUE(editor.isRecording());
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&editor] {
        QApplication::processEvents();
        return dynamic_cast<record::PreviewViewController*>(editor.presentedViewController()) != nullptr;
    }, std::chrono::seconds(30)));
    editor.capture(); // while one runs: ignored
    EXPECT_NE(dynamic_cast<record::PreviewViewController*>(editor.presentedViewController()), nullptr);
    EXPECT_FALSE(editor.viewModel()->isAutosaveDisabled) << "the chrome is back under the preview";
}

} // namespace

namespace {

TEST(ComposerRecordingTest, RecordToolbarScreenshots)
{
    composer_view_test::GeneratedProject project;
    auto document = project.document;
    // With the camera layer a countdown of five seconds runs under the toolbar before recording.
    document.captureType = model::CaptureType::video;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        // The generated project is not in the store: its movies are the installed ones.
        EditorStage stage(document, { 1024, 768 }, true, record::RecordingServices(&composer_view_test::installedVideos));
        composer_view_test::saveOutsideTheStore(*stage.editor);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        ASSERT_TRUE(platform::async::MainQueue::runUntil([] {
            QApplication::processEvents();
            return camera::Camera::shared().isRunning();
        }, std::chrono::seconds(30)));
        editor.capture();
        record::CountdownToolbarViewController* countdown = nullptr;
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&editor, &countdown] {
            QApplication::processEvents();
            countdown = dynamic_cast<record::CountdownToolbarViewController*>(editor.recordToolbarViewController().get());
            // The chrome's slide has finished: the timeline is hidden at its end.
            return countdown != nullptr && editor.timelineViewController().view()->isHidden();
        }, std::chrono::seconds(30)));
        const bool light = appearance == platform::ui::Appearance::light;
        platform::testing::screenPixels(stage.window).save(platform::testing::artifactPath(
            QStringLiteral("editor-record-toolbar-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
        // Cancel counts once the countdown runs: its first second has passed.
        ASSERT_TRUE(platform::async::MainQueue::runUntil([countdown] {
            QApplication::processEvents();
            return countdown->countdownView()->value() < 5;
        }, std::chrono::seconds(30)));
        QTest::mouseClick(countdown->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&editor] {
            QApplication::processEvents();
            return !editor.isRecording() && !editor.timelineViewController().view()->isHidden();
        }, std::chrono::seconds(30))) << "Cancel brings the chrome back";
    }
    camera::Camera::shared().stopRunning();
}

} // namespace

namespace {

using composer_view_test::GeneratedProject;
using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s)
{
    return platform::async::MainQueue::runUntil(
        [&condition] {
            QApplication::processEvents();
            return condition();
        },
        limit);
}

// The Discard button of the alert that asks what to do with a recording, when it shows.
QAbstractButton* discardButton()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                    return button;
                }
            }
        }
    }
    return nullptr;
}

// The editor's recordings write into a folder of their own.
struct RecordingStage {
    explicit RecordingStage(const model::CompositionDocument& document)
        : stage(document, { 1024, 768 }, true, record::RecordingServices(&composer_view_test::installedVideos))
    {
        composer_view_test::saveOutsideTheStore(*stage.editor);
        stage.editor->recordingServices.temporaryFolder = temporary.path().toStdString();
        EXPECT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    }

    [[nodiscard]] record::PreviewViewController* preview() const
    {
        return dynamic_cast<record::PreviewViewController*>(stage.editor->presentedViewController());
    }

    // Closes the ready sheet the preview's toolbar shows, then leaves with Done and discards what was made.
    static void leaveWithDone(platform::ui::ViewController& toolbar, QAbstractButton* done)
    {
        ASSERT_TRUE(waitFor([&] { return toolbar.presentedViewController() != nullptr; }));
        toolbar.dismiss(false);
        ASSERT_TRUE(waitFor([&] { return toolbar.presentedViewController() == nullptr; }));
        QTest::mouseClick(done, Qt::LeftButton);
        QAbstractButton* discard = nullptr;
        ASSERT_TRUE(waitFor([&] { return (discard = discardButton()) != nullptr; }));
        discard->click();
    }

    // The preview gone, the engine let go and the chrome back as before the recording.
    [[nodiscard]] bool isBack() const
    {
        const auto& editor = *stage.editor;
        return editor.presentedViewController() == nullptr && !editor.isRecording()
            && editor.recordToolbarViewController() == nullptr && !editor.viewModel()->isAutosaveDisabled
            && editor.upperToolContainerView()->geometry().top() == 0;
    }

    QTemporaryDir temporary;
    EditorStage stage;
};

TEST(ComposerRecordingTest, AGifIsRecordedAtTheOutputSizeWithTheDelayOfItsCaseAndLeft)
{
    GeneratedProject project;
    auto document = project.document;
    std::erase_if(document.composition.composedElements,
        [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); });
    document.selectedComposedElement.reset();
    document.captureType = model::CaptureType::gif;
    document.gifFrameRate = model::GifFrameRate::cs33;
    RecordingStage recording(document);
    recording.stage.editor->capture();
    ASSERT_TRUE(waitFor([&] { return recording.preview() != nullptr; }, 3min));
    const auto* canvas
        = dynamic_cast<record::GifCanvasViewController*>(recording.preview()->canvasViewController().get());
    ASSERT_NE(canvas, nullptr);
    QImageReader reader(QString::fromStdString(canvas->fileUrl().string()));
    const QImage first = reader.read();
    ASSERT_FALSE(first.isNull()) << reader.errorString().toStdString();
    const auto size = project_settings::outputSize(project_settings::CompositionDocumentSettings(document));
    ASSERT_TRUE(size);
    EXPECT_EQ(first.size(), QSize(static_cast<int>(size->width), static_cast<int>(size->height)));
    EXPECT_EQ(reader.nextImageDelay(), 330) << "33 hundredths of a second, the number in the case's name";

    auto* toolbar = dynamic_cast<record::GifToolbarViewController*>(recording.preview()->toolbarViewController().get());
    ASSERT_NE(toolbar, nullptr);
    RecordingStage::leaveWithDone(*toolbar, toolbar->doneButton());
    EXPECT_TRUE(waitFor([&] { return recording.isBack(); }));
}

// An editor that goes while a still's or a GIF's preview comes up, or waits for Done, ends the capture: nothing of
// it stays.
TEST(ComposerRecordingTest, APreviewLeftOpenEndsWithItsEditor)
{
    for (const auto captureType : { model::CaptureType::image, model::CaptureType::gif }) {
        for (const bool waitsForDone : { false, true }) {
            SCOPED_TRACE(captureType == model::CaptureType::image ? "a still" : "a GIF");
            SCOPED_TRACE(waitsForDone ? "its preview waits for Done" : "its preview comes up");
            std::weak_ptr<platform::ui::ViewController> toolbar;
            std::weak_ptr<platform::ui::ViewController> canvas;
            {
                auto document = composer_view_test::emptyDocument();
                document.captureType = captureType;
                RecordingStage recording(document);
                recording.stage.editor->capture();
                ASSERT_TRUE(waitFor([&] { return recording.preview() != nullptr; }));
                toolbar = recording.preview()->toolbarViewController();
                canvas = recording.preview()->canvasViewController();
                // Its ready message shows once the preview is up.
                ASSERT_TRUE(!waitsForDone || waitFor([&] { return toolbar.lock()->presentedViewController(); }));
            }
            EXPECT_TRUE(waitFor([&] { return toolbar.expired() && canvas.expired(); }, 10s));
        }
    }
}

TEST(ComposerRecordingTest, AStillHoldsEveryLayerAsItIsAtThePlayhead)
{
    GeneratedProject project;
    auto document = project.document;
    std::erase_if(document.composition.composedElements,
        [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); });
    document.selectedComposedElement.reset();
    document.captureType = model::CaptureType::image;
    document.imageFormat = model::ImageFormat::png;
    document.playheadTick = 90;
    RecordingStage recording(document);
    recording.stage.editor->capture();
    ASSERT_TRUE(waitFor([&] { return recording.preview() != nullptr; }, 60s));
    const auto* canvas
        = dynamic_cast<record::PreviewImageCanvasViewController*>(recording.preview()->canvasViewController().get());
    ASSERT_NE(canvas, nullptr);
    const QImage& still = canvas->image();
    const double scale = static_cast<double>(still.width()) / stored_project::canvasWidth;
    for (const auto& probe : stored_project::probes()) {
        EXPECT_TRUE(platform::testing::pixelMatches(still, static_cast<int>(probe.pixel.x() * scale),
            static_cast<int>(probe.pixel.y() * scale), probe.atTick90, 40))
            << probe.layer;
    }
    auto* toolbar
        = dynamic_cast<record::PreviewImageToolbarViewController*>(recording.preview()->toolbarViewController().get());
    ASSERT_NE(toolbar, nullptr);
    RecordingStage::leaveWithDone(*toolbar, toolbar->doneButton());
    EXPECT_TRUE(waitFor([&] { return recording.isBack(); }));
}

// A suite of its own, so a process of its own: run in one process after the recordings above (whose pipelines
// their tests abandon when the editor closes: "Recording: nilSelf"), it crashed in two of three loaded runs.
TEST(ComposerLiveRecordingTest, ALiveCameraMovieIsRecordedAfterTheCountdownPreviewedAndLeft)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    auto document = stored_project::withLastingPdf(stored_project::withThreePagePdf(project.document));
    document.captureType = model::CaptureType::video;
    {
        RecordingStage recording(document);
        auto& editor = *recording.stage.editor;
        const composer_view_test::PdfPageTurnsAsked advances(editor);
        ASSERT_TRUE(waitFor([] { return camera::Camera::shared().isRunning(); }));
        editor.capture();
        record::CountdownToolbarViewController* countdown = nullptr;
        ASSERT_TRUE(waitFor([&] {
            countdown = dynamic_cast<record::CountdownToolbarViewController*>(editor.recordToolbarViewController().get());
            return countdown != nullptr && countdown->stopButton()->isVisible()
                && countdown->timeLabelView()->tick() > 30;
        })) << "recording from the camera after the countdown";
        EXPECT_TRUE(editor.viewModel()->isAutosaveDisabled);
        // While recording, the arrow keys turn the PDF's pages in the picture, not in the project.
        const auto pdf = composer_view_test::pdfWorkerOf(editor.viewModel()->document());
        ASSERT_NE(pdf, nullptr);
        platform::testing::keyClickActive(editor.view(), Qt::Key_Right);
        EXPECT_EQ(pdf->pageIndex(), 1);
        platform::testing::keyClickActive(editor.view(), Qt::Key_Left);
        EXPECT_EQ(pdf->pageIndex(), 0);
        EXPECT_TRUE(advances.turns.empty());
        QTest::mouseClick(countdown->stopButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return recording.preview() != nullptr; }, 3min));
        auto* toolbar = dynamic_cast<record::PreviewVideoToolbarViewController*>(
            recording.preview()->toolbarViewController().get());
        ASSERT_NE(toolbar, nullptr);
        RecordingStage::leaveWithDone(*toolbar, toolbar->doneButton());
        EXPECT_TRUE(waitFor([&] { return recording.isBack(); }));
        EXPECT_TRUE(camera::Camera::shared().isRenderableViewAttached(editor.canvasViewController().metalView()))
            << "the canvas shows the camera again";
    }
    camera::Camera::shared().stopRunning();
}

} // namespace
