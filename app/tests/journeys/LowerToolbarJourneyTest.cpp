// The editor's lower toolbar as a user meets it: a picture moved, its crop tool opened and closed with Done without a
// change, and the first Ctrl+Z taking the move back; a project reopened from the gallery with its text, then its
// drawing selected, showing that layer's edit button and no element tool.
#include "EditorJourney.hpp"
#include "Journey.hpp"
#include "JourneyMedia.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/UpperToolViewController.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerTransformTool.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace journeys;
using composer_view::ComposerViewController;

bool atRest()
{
    return platform::ui::Animator::runningCount() == 0;
}

std::optional<QPointF> selectedLocation(const ComposerViewController& editor)
{
    const model::CompositionDocument document = editor.viewModel()->document();
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    const model::ComposedElement& layer = *document.selectedComposedElement;
    const auto motion = composer_view::segmentedModel(layer);
    return motion ? std::optional(motion->location(static_cast<double>(document.playheadTick - layer.startTick)))
                  : std::nullopt;
}

// The selected layer's body dragged by `shift` (canvas view points) with the mouse; true once the layer stands there.
bool dragSelectedLayer(ComposerViewController& editor, QPointF shift)
{
    const std::optional<QPointF> before = selectedLocation(editor);
    const model::CompositionDocument document = editor.viewModel()->document();
    if (!before) {
        ADD_FAILURE() << "no selected layer to move";
        return false;
    }
    const model::ComposedElement& layer = *document.selectedComposedElement;
    const auto box = composer_view::ComposerTransformTool::compositionBoxWithProvider(
        layer, editor.canvasViewManager(), static_cast<double>(document.playheadTick - layer.startTick));
    if (!box) {
        ADD_FAILURE() << "the selected layer has no box on the canvas";
        return false;
    }
    // A press held this long turns into a long press, which on a loaded machine could take the drag.
    editor.canvasViewController().longPressGestureRecognizer.setMinimumPressDuration(60 * 60 * 1000);
    QWidget* view = editor.canvasViewController().view();
    QWindow* window = view->window()->windowHandle();
    const auto inWindow = [view](QPointF at) { return view->mapTo(view->window(), at.toPoint()); };
    constexpr int steps = 8;
    QApplication::setActiveWindow(view->window());
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(box->viewCenter));
    for (int step = 1; step <= steps; ++step) {
        QTest::mouseMove(window, inWindow(box->viewCenter + shift * step / steps));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(box->viewCenter + shift));
    return waitFor([&] {
        const auto now = selectedLocation(editor);
        return now && *now != *before && !editor.viewModel()->state().hasScratchState() && atRest();
    });
}

// The tool's button on the editor's lower toolbar, then the tools screen's Done untouched; true once the editor is
// back.
bool openAndCloseElementTool(ComposerViewController& editor, std::size_t tool)
{
    platform::ui::Button* button = editor.lowerToolViewController().toolButtons().at(tool);
    if (!waitFor([&] { return button->isVisible() && button->isEnabled() && atRest(); })) {
        ADD_FAILURE() << "the tool button " << tool << " is not offered for the picture";
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    composer_tools::ComposerToolsViewController* tools = nullptr;
    if (!waitFor([&] {
            tools = dynamic_cast<composer_tools::ComposerToolsViewController*>(editor.presentedViewController());
            return tools != nullptr
                && tools->appearanceState() == platform::ui::ViewController::AppearanceState::appeared && atRest();
        })) {
        ADD_FAILURE() << "the tool " << tool << " does not open";
        return false;
    }
    QTest::mouseClick(tools->upperToolViewController()->doneButton(), Qt::LeftButton);
    return waitFor(
        [&] { return editor.presentedViewController() == nullptr && !editor.isPresentingComposerTool() && atRest(); });
}

// The reopened editor's toolbar for its selected layer of that kind: the layer's edit button shown, the element
// tools disabled, and a click on the crop button opening nothing.
void expectEditButtonAndNoTools(ComposerViewController& editor, const std::string& kind)
{
    const auto& selected = editor.viewModel()->document().selectedComposedElement;
    ASSERT_TRUE(selected) << "the reopened project keeps its selected layer";
    ASSERT_EQ(kindOf(selected->element), kind) << "the reopened project's selected layer";
    auto& toolbar = editor.lowerToolViewController();
    ASSERT_TRUE(waitFor([&] { return toolbar.view()->isVisible() && atRest(); }));
    EXPECT_TRUE(toolbar.editButton()->isVisible()) << "the " << kind << "'s edit button";
    for (platform::ui::Button* button : toolbar.toolButtons()) {
        EXPECT_FALSE(button->isEnabled()) << button->toolTip().toStdString() << " offered for the " << kind;
    }
    QTest::mouseClick(toolbar.toolButtons()[1], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(editor.presentedViewController(), nullptr) << "the crop tool opens on the " << kind;
}

TEST(LowerToolbarJourney, ToolsClosedUntouchedLeaveNoUndoStepAndAReopenedTextOrDrawingShowsItsEditButton)
{
    const EnglishAlertsExpected alerts;
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    const QString picture = BackdropPicture::write(media.path());

    RunningJourneyApp app;
    ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(addFileOnRow(app, *editor, 0, picture));
    ASSERT_TRUE(shortenSelectedLayer(*editor, 1));

    // Moved, the crop tool opened and closed untouched: the first Ctrl+Z takes the move back.
    const std::optional<QPointF> placed = selectedLocation(*editor);
    ASSERT_TRUE(dragSelectedLayer(*editor, QPointF(60, 30))) << "the picture moves with the mouse";
    ASSERT_TRUE(openAndCloseElementTool(*editor, 1));
    platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return selectedLocation(*editor) == placed && atRest(); }))
        << "the first Ctrl+Z after the crop tool does not take the picture's move back";

    ASSERT_TRUE(addTextOnRow(app, *editor, 1, QStringLiteral("HELLO")));
    editor = reopenFromTheGallery(app, *editor);
    ASSERT_NE(editor, nullptr);
    expectEditButtonAndNoTools(*editor, "text");

    ASSERT_TRUE(addDrawingOnRow(app, *editor, 2, CanvasDrag { { 0.2, 0.2 }, { 0.8, 0.3 } }));
    editor = reopenFromTheGallery(app, *editor);
    ASSERT_NE(editor, nullptr);
    expectEditButtonAndNoTools(*editor, "drawing");
}

} // namespace
