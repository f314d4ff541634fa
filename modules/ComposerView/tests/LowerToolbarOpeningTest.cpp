// The lower toolbar of a project opened with a text or drawing layer selected, as the gallery and a restart open it:
// the layer's edit button, and no element tool for it.
#include "EditorStage.hpp"

#include <ComposerView/ComposerLowerToolViewController.hpp>

#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/testing/WindowActivation.hpp>

#include <functional>

namespace {

using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;

TEST(LowerToolbarOpeningTest, AProjectOpenedOnATextOrDrawingLayerShowsItsEditButtonAndNoTools)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const struct {
        const char* name;
        std::function<bool(const model::ComposableElementWrapper&)> isKind;
        const char* editImage;
    } cases[] = {
        { "text", [](const model::ComposableElementWrapper& element) { return element.isTextElement(); },
            "btn_edit_text" },
        { "drawing", [](const model::ComposableElementWrapper& element) { return element.isDrawingSequence(); },
            "btn_edit_animation" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto& layers = project.document.composition.composedElements;
        const auto layer = std::find_if(
            layers.begin(), layers.end(), [&](const model::ComposedElement& l) { return each.isKind(l.element); });
        ASSERT_NE(layer, layers.end()) << "the generated project has one";
        EditorStage stage(worker::selectingComposedElement(project.document, layer->id), { 1024, 768 }, true);
        composer_view_test::saveOutsideTheStore(*stage.editor);
        ASSERT_TRUE(platform::testing::showActive(stage.window));
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        auto& toolbar = editor.lowerToolViewController();
        ASSERT_TRUE(waitFor([&] { return toolbar.view()->isVisible(); }));

        EXPECT_TRUE(toolbar.editButton()->isVisible()) << "the layer's edit button";
        EXPECT_EQ(toolbar.editButtonImageName().toStdString(), each.editImage);
        for (auto* button : toolbar.toolButtons()) {
            EXPECT_FALSE(button->isEnabled()) << button->toolTip().toStdString() << " is for pictures and movies";
        }
        QTest::mouseClick(toolbar.toolButtons()[1], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(editor.presentedViewController(), nullptr) << "the crop tool does not open on the layer";
        EXPECT_FALSE(editor.isPresentingComposerTool());
    }
}

} // namespace
