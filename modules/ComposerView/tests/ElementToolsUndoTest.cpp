// The element tools opened from the lower toolbar and closed with Done without a change leave the project's undo
// history as it was: the next Ctrl+Z undoes the edit made before them.
#include "EditorStage.hpp"

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerTransformTool.hpp>

#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/UpperToolViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/LayerValueEdits.hpp>

#include <platform/testing/WindowActivation.hpp>

namespace {

using composer_view::ComposerTransformTool;
using composer_view::ComposerViewController;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;

// The generated project with its picture selected, keyed and cropped as the tools leave a picture when `isEdited`.
model::CompositionDocument withPictureSelected(model::CompositionDocument document, bool isEdited)
{
    for (auto& layer : document.composition.composedElements) {
        if (layer.element.isImageElement()) {
            if (isEdited) {
                layer.chromaFilter = common::ChromaFilter(true, QColor(0, 255, 0), std::nullopt,
                    composer_tools::defaultChromaThreshold, composer_tools::chromaSmoothing);
                layer = worker::settingCropInsets(layer, platform::geometry::EdgeInsets { 0.1, 0.2, 0.9, 0.8 });
            }
            return worker::selectingComposedElement(document, layer.id);
        }
    }
    ADD_FAILURE() << "the generated project has a picture";
    return document;
}

QPointF selectedLocation(const model::CompositionDocument& document)
{
    const model::ComposedElement& layer = *document.selectedComposedElement;
    return composer_view::segmentedModel(layer)->location(static_cast<double>(document.playheadTick - layer.startTick));
}

// The selected layer's body dragged by `shift` (canvas view points) with the mouse.
void dragSelectedLayer(ComposerViewController& editor, QPointF shift)
{
    const model::CompositionDocument document = editor.viewModel()->document();
    const model::ComposedElement& layer = *document.selectedComposedElement;
    const auto box = ComposerTransformTool::compositionBoxWithProvider(
        layer, editor.canvasViewManager(), static_cast<double>(document.playheadTick - layer.startTick));
    ASSERT_TRUE(box);
    QWidget* view = editor.canvasViewController().view();
    QWindow* window = view->window()->windowHandle();
    const auto inWindow = [view](QPointF at) { return view->mapTo(view->window(), at.toPoint()); };
    constexpr int steps = 8;
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(box->viewCenter));
    for (int step = 1; step <= steps; ++step) {
        QTest::mouseMove(window, inWindow(box->viewCenter + shift * step / steps));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(box->viewCenter + shift));
}

TEST(ElementToolsUndoTest, AToolClosedWithoutAChangeLeavesNoUndoStep)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const struct {
        const char* name;
        std::size_t button;
        bool isEdited;
    } cases[] = {
        { "chroma", 0, false },
        { "crop", 1, false },
        { "mask", 2, false },
        { "chroma on a keyed and cropped picture", 0, true },
        { "crop on a keyed and cropped picture", 1, true },
        { "mask on a keyed and cropped picture", 2, true },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EditorStage stage(withPictureSelected(project.document, each.isEdited), { 1024, 768 }, true);
        composer_view_test::saveOutsideTheStore(*stage.editor);
        ASSERT_TRUE(platform::testing::showActive(stage.window));
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        const auto& viewModel = *editor.viewModel();
        ASSERT_TRUE(waitFor([&] { return !viewModel.state().hasScratchState(); }));
        // A press held this long becomes a long press, which would take the gesture from the drag on a slow run.
        editor.canvasViewController().longPressGestureRecognizer.setMinimumPressDuration(60 * 60 * 1000);

        const QPointF placed = selectedLocation(viewModel.document());
        dragSelectedLayer(editor, QPointF(40, 25));
        ASSERT_TRUE(waitFor([&] {
            return !viewModel.state().hasScratchState() && selectedLocation(viewModel.document()) != placed;
        })) << "the layer was moved";
        const QPointF moved = selectedLocation(viewModel.document());
        const std::int64_t undoIndex = viewModel.undoManager().currentIndex();

        QTest::mouseClick(editor.lowerToolViewController().toolButtons()[each.button], Qt::LeftButton);
        auto* tools = dynamic_cast<composer_tools::ComposerToolsViewController*>(editor.presentedViewController());
        ASSERT_NE(tools, nullptr);
        ASSERT_TRUE(waitFor(
            [tools] { return tools->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
        QTest::mouseClick(tools->upperToolViewController()->doneButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor(
            [&editor] { return editor.presentedViewController() == nullptr && !editor.isPresentingComposerTool(); }));
        EXPECT_EQ(viewModel.undoManager().currentIndex(), undoIndex) << "no undo step";
        EXPECT_EQ(selectedLocation(viewModel.document()), moved);

        const std::size_t statesBefore = stage.states.size();
        platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(stage.states.begin() + static_cast<std::ptrdiff_t>(statesBefore), stage.states.end(),
                [](const auto& state) { return state.lastMutation == ComposerStateMutation::undo; });
        })) << "Ctrl+Z undid something";
        EXPECT_EQ(selectedLocation(viewModel.document()), placed) << "the first Ctrl+Z undoes the move";
    }
}

} // namespace
