// The editor as the recording engine's host: how a camera picture is placed, and a still taken from the capture
// button showing in its preview while a second tap is ignored.
#include "ComposerFixtures.hpp"
#include "EditorStage.hpp"

#include <Record/PreviewViewController.hpp>

#include <platform/testing/ImageCompare.hpp>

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
    // Without a camera layer the movie is rendered offline under the export toolbar.
    auto& layers = document.composition.composedElements;
    layers.erase(std::remove_if(layers.begin(), layers.end(),
                     [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); }),
        layers.end());
    document.selectedComposedElement.reset();
    document.captureType = model::CaptureType::video;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        EditorStage stage(document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        editor.capture();
        const bool chromeOut = platform::async::MainQueue::runUntil([&editor] {
            QApplication::processEvents();
            return editor.upperToolContainerView()->geometry().bottom() <= 0;
        }, std::chrono::seconds(30));
        if (!chromeOut) {
            // The movie was written before the chrome had moved out: nothing to show.
            GTEST_SKIP() << "the recording ended before its toolbar showed";
        }
        const bool light = appearance == platform::ui::Appearance::light;
        stage.window.screen()->grabWindow(stage.window.winId()).toImage().save(platform::testing::artifactPath(
            QStringLiteral("editor-record-toolbar-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
        EXPECT_TRUE(editor.isRecording());
    }
}

} // namespace
