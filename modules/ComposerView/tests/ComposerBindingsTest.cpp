// The editor's controls and keys as a user works them: undo and redo, the arrow keys, the expand button, the element
// tools and the project settings.
#include "EditorStage.hpp"

#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/ControllerStore.hpp>
#include <ComposerTools/UpperToolViewController.hpp>
#include <ProjectSettingsView/ProjectSettingsTableViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/Switch.hpp>

#include <QWheelEvent>

namespace {

using composer_view::ComposerViewController;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using composer_view_model::UndoOperation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::openAlert;
using composer_view_test::waitFor;
using platform::ui::PresentationStyle;
using platform::ui::SizeClass;

std::size_t countOf(const std::vector<ComposerState>& states, ComposerStateMutation mutation)
{
    return static_cast<std::size_t>(std::count_if(states.begin(), states.end(),
        [mutation](const ComposerState& state) { return state.lastMutation == mutation; }));
}

void closeAlert()
{
    if (QMessageBox* alert = openAlert()) {
        alert->close();
        QApplication::processEvents();
    }
}

// The project with its picture layer selected.
model::CompositionDocument withPictureSelected(const model::CompositionDocument& document)
{
    for (const auto& layer : document.composition.composedElements) {
        if (layer.element.isImageElement()) {
            return worker::selectingComposedElement(document, layer.id);
        }
    }
    ADD_FAILURE() << "the generated project has a picture";
    return document;
}

TEST(ComposerBindingsTest, UndoAndRedoKeysAndButtonsStepThroughTheProject)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.imageSettingsSubject().onNext(std::pair(model::ImageFormat::png, 1.0));
    ASSERT_EQ(editor.viewModel()->document().imageFormat, model::ImageFormat::png);

    QWidget* root = editor.view();
    platform::testing::keyClickActive(root, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return !editor.viewModel()->document().imageFormat; })) << "Ctrl+Z undoes";
    platform::testing::keyClickActive(root, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitFor([&] { return editor.viewModel()->document().imageFormat == model::ImageFormat::png; }))
        << "Ctrl+Shift+Z redoes";
    editor.sendUndoOperation(UndoOperation::undo);
    platform::testing::keyClickActive(root, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return editor.viewModel()->document().imageFormat == model::ImageFormat::png; }))
        << "Ctrl+Y redoes";
}

// With a layer selected, Delete (or Backspace) removes it from wherever the editor has the keyboard, not only once
// its layer panel has been clicked; the panel's other keys take the same way.
TEST(ComposerBindingsTest, DeleteRemovesTheSelectedLayerWithoutClickingItsPanel)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage(withPictureSelected(project.document));
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    const auto layers = [&editor] { return editor.viewModel()->document().composition.composedElements.size(); };
    const std::size_t before = layers();
    ASSERT_GT(before, 0u);
    editor.view()->setFocus();

    for (const Qt::Key key : { Qt::Key_Delete, Qt::Key_Backspace }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        platform::testing::keyClickActive(editor.view(), key);
        EXPECT_TRUE(waitFor([&] { return layers() == before - 1; })) << "the selected layer is removed";
        platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return layers() == before; })) << "Ctrl+Z brings it back";
        ASSERT_TRUE(editor.viewModel()->document().selectedComposedElement) << "selected again";
    }
}

// A burst of wheel notches over the timeline is one scroll, undone at once as a finger's scroll is: whether the
// wheel rested before the undo key or the key came straight after the last notch.
TEST(ComposerBindingsTest, OneUndoTakesBackAWholeBurstOfWheelNotches)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    QWidget* strip = &editor.timelineViewController().scrollView();
    for (const bool restsFirst : { true, false }) {
        SCOPED_TRACE(restsFirst ? "the wheel rests, then Ctrl+Z" : "Ctrl+Z right after the last notch");
        // A change before the burst, which the undo must leave.
        editor.imageSettingsSubject().onNext(std::pair(model::ImageFormat::png, 1.0));
        ASSERT_EQ(editor.viewModel()->document().imageFormat, model::ImageFormat::png);
        const auto before = editor.viewModel()->document();
        for (int notch = 0; notch < 6; ++notch) {
            QWheelEvent wheel(QPointF(200, 20), strip->mapToGlobal(QPointF(200, 20)), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(strip, &wheel);
        }
        ASSERT_GT(editor.viewModel()->document().playheadTick, before.playheadTick);
        if (restsFirst) {
            ASSERT_TRUE(waitFor([&] { return !editor.viewModel()->state().hasScratchState(); }));
        }
        platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return editor.viewModel()->document().playheadTick == before.playheadTick; }))
            << "one Ctrl+Z goes back to before the burst";
        EXPECT_EQ(editor.viewModel()->document(), before);
        editor.sendUndoOperation(UndoOperation::undo);
        ASSERT_TRUE(waitFor([&] { return !editor.viewModel()->document().imageFormat; }));
    }
}

TEST(ComposerBindingsTest, ALockedProjectSaysSoAndKeepsItsState)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    auto document = withPictureSelected(project.document);
    document.isLocked = true;
    EditorStage stage(document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    // Pulses come and go with the camera; anything else would be a change.
    const auto changes = [&stage] {
        return stage.states.size() - countOf(stage.states, ComposerStateMutation::pulse);
    };
    const std::size_t before = changes();

    platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([] { return openAlert() != nullptr; })) << "undo in a locked project";
    closeAlert();
    EXPECT_FALSE(editor.canOpenElementTool()) << "tools in a locked project";
    ASSERT_NE(openAlert(), nullptr);
    closeAlert();
    auto* toolButton = editor.lowerToolViewController().toolButtons().front();
    toolButton->click();
    ASSERT_TRUE(waitFor([] { return openAlert() != nullptr; })) << "a tool button in a locked project";
    closeAlert();
    QApplication::processEvents();
    EXPECT_EQ(editor.presentedViewController(), nullptr);
    EXPECT_EQ(changes(), before);
}

TEST(ComposerBindingsTest, ArrowKeysTurnPdfPagesInTheProjectWhileIdle)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    std::vector<bool> advances;
    platform::reactive::DisposeBag bag;
    stage.editor->pdfPageAdvanceSubject().asObservable().subscribe([&advances](bool forward) {
        advances.push_back(forward);
    }).disposed(bag);
    platform::testing::keyClickActive(stage.editor->view(), Qt::Key_Right);
    platform::testing::keyClickActive(stage.editor->view(), Qt::Key_Left);
    platform::testing::keyClickActive(stage.editor->view(), Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_EQ(advances, (std::vector<bool> { true, false, false }));
}

TEST(ComposerBindingsTest, ATapOnExpandLatchesAndALongPressCollapses)
{
    GeneratedProject project;
    const composer_view_test::ScopedComposerUIStyle simpleStyle(model::ComposerUIStyle::simple);
    {
        auto document = project.document;
        document.maxLayerCount = 3;
        EditorStage stage(document, { 1024, 400 });
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        platform::ui::Button* expand = editor.expandButton();
        ASSERT_TRUE(expand->isVisible()) << "a low window shows the expand button";
        const auto timelineHeight = [&editor] { return editor.timelineContainerView()->height(); };
        EXPECT_EQ(timelineHeight(), 67);

        QTest::mouseClick(expand, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return timelineHeight() == 137; }));
        QTest::qWait(400);
        EXPECT_EQ(timelineHeight(), 137) << "a tap latches the expansion";
        EXPECT_TRUE(expand->isSelected());
        for (const auto& button : editor.simpleAddButtons()) {
            EXPECT_TRUE(button->isVisible()) << "every row's add button shows";
        }
        QTest::mouseClick(expand, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return timelineHeight() == 67; })) << "the next release after a latch collapses";
        EXPECT_FALSE(expand->isSelected());
        EXPECT_TRUE(waitFor([&] { return editor.simpleAddButtons()[1]->isHidden(); }))
            << "the other rows' buttons go";

        // Held: expands while down, collapses on release.
        QTest::mousePress(expand, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return timelineHeight() == 137; }));
        QTest::qWait(200);
        QTest::mouseRelease(expand, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return timelineHeight() == 67; })) << "a long press collapses on release";
        EXPECT_FALSE(expand->isSelected());
    }
}

TEST(ComposerBindingsTest, ToolButtonOpensTheElementToolsOnceAndDoneWithoutAChangeBringsNoState)
{
    GeneratedProject project;
    EditorStage stage(withPictureSelected(project.document));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    auto* toolButton = editor.lowerToolViewController().toolButtons().front();
    toolButton->click();
    auto* tools = dynamic_cast<composer_tools::ComposerToolsViewController*>(editor.presentedViewController());
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(editor.isPresentingComposerTool());
    EXPECT_EQ(tools->activeToolType(), composer_tools::ComposedElementToolType::chroma);
    EXPECT_FALSE(editor.canOpenElementTool()) << "one tool at a time";
    EXPECT_EQ(openAlert(), nullptr);

    ASSERT_TRUE(waitFor([tools] { return tools->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
    tools->upperToolViewController()->doneButton()->click();
    EXPECT_TRUE(waitFor([&editor] { return editor.presentedViewController() == nullptr; }));
    EXPECT_TRUE(waitFor([&editor] { return !editor.isPresentingComposerTool(); })) << "Done ends the trip";
    EXPECT_EQ(countOf(stage.states, ComposerStateMutation::elementEdited), 0U) << "nothing changed";
    EXPECT_TRUE(editor.canOpenElementTool());
}

TEST(ComposerBindingsTest, ToolsOpenedBeforeTheLayersStartSeeANegativeLayerTick)
{
    GeneratedProject project;
    auto document = project.document;
    for (auto& layer : document.composition.composedElements) {
        if (layer.element.isImageElement()) {
            layer.startTick = 60;
        }
    }
    document = withPictureSelected(document);
    document.playheadTick = 20;
    EditorStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.lowerToolViewController().toolButtons().front()->click();
    auto* tools = dynamic_cast<composer_tools::ComposerToolsViewController*>(editor.presentedViewController());
    ASSERT_NE(tools, nullptr);
    std::optional<std::int64_t> layerTick;
    platform::reactive::DisposeBag bag;
    tools->store()->stateObservable()
        .subscribe([&layerTick](const composer_tools::ControllerStore::State& state) {
            layerTick = state.model.document.playheadTick;
        })
        .disposed(bag);
    EXPECT_EQ(layerTick, -40) << "the playhead lies 40 ticks before the layer";
    ASSERT_TRUE(waitFor([tools] { return tools->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
    tools->upperToolViewController()->doneButton()->click();
    EXPECT_TRUE(waitFor([&editor] { return editor.presentedViewController() == nullptr; }));
}

TEST(ComposerBindingsTest, ProjectSettingsOpenInAPopoverAndFeedTheProject)
{
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    editor.upperToolViewController().settingsButton()->click();
    auto* navigation = dynamic_cast<platform::ui::NavigationController*>(editor.presentedViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->modalPresentationStyle(), PresentationStyle::popover);
    auto* settings = dynamic_cast<project_settings_view::ProjectSettingsTableViewController*>(navigation->topViewController());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitFor([settings] { return settings->stateObservable().has_value(); }));
    // The bubble hangs under the settings button, its arrow on that button rather than mid-bar.
    QWidget* bubble = navigation->view()->parentWidget();
    ASSERT_NE(bubble, nullptr);
    const QWidget* button = editor.upperToolViewController().settingsButton();
    const QWidget* window = editor.view()->window();
    const QRect source(button->mapTo(window, QPoint()), button->size());
    const QRect frame(bubble->mapTo(window, QPoint()), bubble->size());
    EXPECT_EQ(navigation->popoverArrowDirection(), platform::ui::ArrowDirection::up);
    EXPECT_GE(frame.top(), source.bottom());
    EXPECT_LT(frame.left(), source.center().x());
    EXPECT_GT(frame.right(), source.center().x());
    EXPECT_TRUE(window->rect().contains(frame)) << "inside the window";
    settings->projectLockedSwitch()->click();
    EXPECT_TRUE(waitFor([&editor] { return editor.viewModel()->document().isLocked; }))
        << "the panel's edits reach the editor's project";
    EXPECT_GE(countOf(stage.states, ComposerStateMutation::projectSettingsModified), 1U);
}

} // namespace
