// The text and drawing editors opened from the editor: a text layer rewritten in the text editor, a new drawing
// made in the drawing editor and an existing drawing edited there, each coming back as one state of the project.
#include "EditorStage.hpp"

#include <ComposerView/ComposerLowerToolViewController.hpp>

#include <Drawing/DrawingStore.hpp>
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
using composer_view_test::waitFor;

// The document with the last layer whose element `matches` selected; as it was when there is none.
model::CompositionDocument selectingLastLayer(const model::CompositionDocument& document,
    const std::function<bool(const model::ComposableElementWrapper&)>& matches)
{
    std::optional<QUuid> last;
    for (const auto& layer : document.composition.composedElements) {
        if (matches(layer.element)) {
            last = layer.id;
        }
    }
    return last ? worker::selectingComposedElement(document, *last) : document;
}

bool appeared(const platform::ui::ViewController* screen)
{
    return screen != nullptr && screen->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
}

TEST(ComposerEditorsTest, ATextLayerIsRewrittenInTheTextEditor)
{
    GeneratedProject project;
    const auto document = selectingLastLayer(project.document,
        [](const model::ComposableElementWrapper& element) { return element.textElement() != nullptr; });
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

// The finished drawing takes the blank new layer's place in the project the canvas draws, not only the selection.
TEST(ComposerEditorsTest, AFinishedNewDrawingTakesItsLayersPlaceInTheProject)
{
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    // A layer is added only to a settled state, not in the middle of the opening's animations.
    ASSERT_TRUE(waitFor([&editor] { return !editor.viewModel()->state().hasScratchState(); }));
    editor.addAssetSubject().onNext(asset_info::AssetInfo { asset_info::AssetType::drawingSequence, {} });
    ASSERT_TRUE(stage.reached(ComposerStateMutation::addAsset));
    const model::ComposedElement added = *editor.viewModel()->document().selectedComposedElement;
    auto* drawingEditor = dynamic_cast<drawing::DrawingViewController*>(editor.presentedViewController());
    ASSERT_NE(drawingEditor, nullptr);
    ASSERT_TRUE(waitFor([drawingEditor] { return appeared(drawingEditor); }));
    drawingEditor->upperToolViewController()->doneButton()->click();
    ASSERT_TRUE(stage.reached(ComposerStateMutation::elementEdited));

    const auto finished = editor.viewModel()->document();
    ASSERT_TRUE(finished.selectedComposedElement && finished.selectedComposedElement->element.drawingSequence());
    const auto& layers = finished.composition.composedElements;
    EXPECT_NE(std::find(layers.begin(), layers.end(), *finished.selectedComposedElement), layers.end())
        << "the project holds the finished drawing";
    EXPECT_EQ(std::count_if(layers.begin(), layers.end(),
                  [&added](const model::ComposedElement& layer) { return layer.id == added.id; }),
        0)
        << "the blank layer it replaces is gone";
}

TEST(ComposerEditorsTest, AnExistingDrawingIsEditedFromItsFrameUnderThePlayheadAndReplacedInItsRow)
{
    GeneratedProject project;
    auto document = selectingLastLayer(project.document,
        [](const model::ComposableElementWrapper& element) { return element.drawingSequence() != nullptr; });
    ASSERT_TRUE(document.selectedComposedElement && document.selectedComposedElement->element.drawingSequence());
    // The editor copies the drawing from the project's store.
    auto& store = persistent_store::PersistentStore::shared();
    store.insertCompositionDocument(
        document, stored_project::recordInputs(document.composition, project.media), store.mainStoreIdentifier());
    const model::ComposedElement old = *document.selectedComposedElement;
    // Its two frames last a second each: the playhead is in the second.
    document.playheadTick = old.startTick + 90;
    EditorStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;

    editor.lowerToolViewController().editButton()->click();
    auto* drawingEditor = dynamic_cast<drawing::DrawingViewController*>(editor.presentedViewController());
    ASSERT_NE(drawingEditor, nullptr);
    EXPECT_FALSE(drawingEditor->isNewAsset());
    EXPECT_TRUE(editor.isPresentingComposerTool());
    std::optional<std::int64_t> openedFrame;
    platform::reactive::DisposeBag bag;
    drawingEditor->store()->stateObservable()
        .subscribe([&openedFrame](const drawing::DrawingState& state) {
            openedFrame = state.model.document.selectedDrawingIndex;
        })
        .disposed(bag);
    EXPECT_EQ(openedFrame, 1) << "opened at the frame under the playhead";
    ASSERT_TRUE(waitFor([drawingEditor] { return appeared(drawingEditor); }));
    drawingEditor->upperToolViewController()->doneButton()->click();

    ASSERT_TRUE(stage.reached(ComposerStateMutation::elementEdited));
    const auto& layer = editor.viewModel()->document().selectedComposedElement;
    ASSERT_TRUE(layer && layer->element.drawingSequence());
    EXPECT_NE(layer->element.id(), old.element.id()) << "the project's copy, not the drawing it was made from";
    EXPECT_EQ(layer->element.drawingSequence()->drawings.size(), old.element.drawingSequence()->drawings.size());
    EXPECT_EQ(layer->startTick, old.startTick);
    EXPECT_EQ(layer->layerIndex, old.layerIndex);
    EXPECT_EQ(std::count_if(stage.states.begin(), stage.states.end(),
                  [](const composer_view_model::ComposerState& state) {
                      return state.lastMutation == ComposerStateMutation::elementEdited;
                  }),
        1)
        << "one step to undo";
    EXPECT_TRUE(waitFor([&editor] { return editor.presentedViewController() == nullptr; }));
    EXPECT_TRUE(waitFor([&editor] { return !editor.isPresentingComposerTool(); }));
}

} // namespace
