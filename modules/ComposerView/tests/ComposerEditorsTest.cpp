// The text and drawing editors opened from the editor: a text layer rewritten in the text editor, a new drawing
// made in the drawing editor, each coming back as one state of the project.
#include "EditorStage.hpp"

#include <ComposerView/ComposerLowerToolViewController.hpp>

#include <Drawing/DrawingViewController.hpp>
#include <Drawing/UpperToolViewController.hpp>
#include <Text/TextEditorViewController.hpp>
#include <Text/UpperToolViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/ui/TextView.hpp>

namespace {

using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(
        [&condition] {
            QApplication::processEvents();
            return condition();
        },
        std::chrono::seconds(30));
}

bool appeared(const platform::ui::ViewController* screen)
{
    return screen != nullptr && screen->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
}

TEST(ComposerEditorsTest, ATextLayerIsRewrittenInTheTextEditor)
{
    GeneratedProject project;
    auto document = project.document;
    for (const auto& layer : document.composition.composedElements) {
        if (layer.element.textElement() != nullptr) {
            document = worker::selectingComposedElement(document, layer.id);
        }
    }
    ASSERT_TRUE(document.selectedComposedElement && document.selectedComposedElement->element.textElement());
    const model::ComposedElement old = *document.selectedComposedElement;
    EditorStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    std::vector<QString> stored;
    editor.addAssetServices.insertTextElement = [&stored](const model::TextElement& text, const QString&) {
        stored.push_back(text.text);
    };

    editor.lowerToolViewController().editButton()->click();
    auto* textEditor = dynamic_cast<text::TextEditorViewController*>(editor.presentedViewController());
    ASSERT_NE(textEditor, nullptr);
    EXPECT_TRUE(editor.isPresentingComposerTool());
    ASSERT_TRUE(waitFor([textEditor] { return appeared(textEditor); }));
    textEditor->textView()->selectAll();
    QTest::keyClicks(textEditor->textView(), QStringLiteral("Hello"));
    textEditor->upperToolViewController().doneButton()->click();

    ASSERT_TRUE(stage.reached(ComposerStateMutation::elementEdited));
    EXPECT_EQ(stored, std::vector<QString> { QStringLiteral("Hello") });
    const auto& layer = editor.viewModel()->document().selectedComposedElement;
    ASSERT_TRUE(layer && layer->element.textElement());
    EXPECT_EQ(layer->element.textElement()->text, QStringLiteral("Hello"));
    EXPECT_EQ(layer->startTick, old.startTick);
    EXPECT_NE(layer->id, old.id);
    EXPECT_TRUE(waitFor([&editor] { return editor.presentedViewController() == nullptr; }));
    EXPECT_TRUE(waitFor([&editor] { return !editor.isPresentingComposerTool(); }));
}

TEST(ComposerEditorsTest, ANewDrawingIsAddedAndMadeInTheDrawingEditor)
{
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.addAssetSubject().onNext(asset_info::AssetInfo { asset_info::AssetType::drawingSequence, {} });
    ASSERT_TRUE(stage.reached(ComposerStateMutation::addAsset)) << "the layer is there first";
    const auto added = editor.viewModel()->document().selectedComposedElement;
    ASSERT_TRUE(added && added->element.drawingSequence());
    auto* drawingEditor = dynamic_cast<drawing::DrawingViewController*>(editor.presentedViewController());
    ASSERT_NE(drawingEditor, nullptr);
    EXPECT_TRUE(drawingEditor->isNewAsset());
    ASSERT_TRUE(waitFor([drawingEditor] { return appeared(drawingEditor); }));
    drawingEditor->upperToolViewController()->doneButton()->click();

    ASSERT_TRUE(stage.reached(ComposerStateMutation::elementEdited)) << "the finished drawing replaces it";
    const auto& layer = editor.viewModel()->document().selectedComposedElement;
    ASSERT_TRUE(layer && layer->element.drawingSequence());
    EXPECT_EQ(layer->startTick, added->startTick);
    EXPECT_TRUE(waitFor([&editor] { return editor.presentedViewController() == nullptr; }));
}

} // namespace
