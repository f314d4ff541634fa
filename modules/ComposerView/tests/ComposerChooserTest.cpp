// The add-asset menu in the editor: the side panel by window size, the shortcut, Escape and the edge drag, the menu
// presented in a compact window, and a picked picture becoming a layer.
#include "EditorStage.hpp"

#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposedElementDurationViewController.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/NavigationController.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>

#include <QScreen>

namespace {

using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;

TEST(ComposerChooserTest, SidePanelSlidesInByShortcutAndFollowsTheWindowWidth)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage(project.document, { 1024, 768 });
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    QWidget* panel = editor.chooserPanel();
    ASSERT_NE(panel, nullptr) << "a window regular both ways has the side panel";
    EXPECT_EQ(panel->width(), 278);
    EXPECT_GE(panel->x(), editor.view()->width()) << "hidden beyond the edge";
    EXPECT_EQ(editor.upperToolContainerView()->geometry().right(), editor.view()->width() - 1);

    platform::testing::keyClickActive(editor.view(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return panel->x() == editor.view()->width() - 278; }));
    EXPECT_TRUE(editor.isEmbeddedChooserShown());
    EXPECT_EQ(editor.upperToolContainerView()->geometry().right(), panel->x() - 1) << "the bars end at the panel";

    bool hidden = false;
    editor.hideEmbeddedChooser().then([&hidden] { hidden = true; });
    ASSERT_TRUE(waitFor([&hidden] { return hidden; }));
    EXPECT_FALSE(editor.isEmbeddedChooserShown());

    stage.window.resize(1200, 768);
    ASSERT_TRUE(waitFor([&] { return panel->width() == 370; })) << "wider than 1024: the wide panel";
    EXPECT_GE(panel->x(), editor.view()->width()) << "and still hidden";
    stage.window.resize(1000, 768);
    ASSERT_TRUE(waitFor([&] { return panel->width() == 278; }));
}

// Escape closes the side panel wherever it was opened from, where the window's keyboard then is.
TEST(ComposerChooserTest, EscapeClosesTheMenuOpenedByShortcutOrARowsAddButton)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const struct {
        const char* name;
        model::ComposerUIStyle style;
        std::function<void(composer_view::ComposerViewController&)> open;
    } cases[] = {
        { "Ctrl+Shift+A", model::ComposerUIStyle::advanced,
            [](composer_view::ComposerViewController& editor) {
                platform::testing::keyClickActive(editor.view(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
            } },
        { "a row's add button", model::ComposerUIStyle::simple,
            [](composer_view::ComposerViewController& editor) {
                const std::vector<platform::ui::Button*> buttons = editor.stackedAddButtons();
                ASSERT_FALSE(buttons.empty());
                ASSERT_TRUE(waitFor([&] { return buttons.back()->isVisible(); }));
                QTest::mouseClick(buttons.back(), Qt::LeftButton);
            } },
    };
    for (const auto& each : cases) {
        const composer_view_test::ScopedComposerUIStyle style(each.style);
        EditorStage stage(project.document, { 1024, 768 });
        ASSERT_TRUE(platform::testing::showActive(stage.window)) << each.name;
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady)) << each.name;
        auto& editor = *stage.editor;
        each.open(editor);
        ASSERT_TRUE(waitFor([&] { return editor.isEmbeddedChooserShown(); })) << each.name;
        QWidget* keys = platform::testing::keysOf(stage.window);
        ASSERT_NE(keys, nullptr) << each.name;
        platform::testing::keyClickActive(keys, Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return !editor.isEmbeddedChooserShown(); })) << each.name << ": Escape closes it";
    }
}

TEST(ComposerChooserTest, ACompactWindowPresentsTheMenu)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage(project.document, { 560, 768 });
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    EXPECT_EQ(stage.editor->chooserPanel(), nullptr);
    EXPECT_EQ(stage.editor->upperToolContainerView()->geometry().right(), stage.editor->view()->width() - 1);
    platform::testing::keyClickActive(stage.editor->view(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    auto* navigation = dynamic_cast<platform::ui::NavigationController*>(stage.editor->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(dynamic_cast<composer_view::ChooserTableViewController*>(navigation->topViewController()), nullptr);
}

TEST(ComposerChooserTest, APickedPictureBecomesTheSelectedLayerAndAsksForItsDuration)
{
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& editor = *stage.editor;
    std::vector<model::CompositionDocument> saved;
    const QUuid pictureId = QUuid::createUuid();
    editor.addAssetServices.insertImageElement = [pictureId](const asset_info::AssetInfo&, const QString&) {
        return model::ImageElement(pictureId, QRectF(0, 0, 160, 90));
    };
    editor.addAssetServices.saveDocument = [&saved](const model::CompositionDocument& document) {
        saved.push_back(document);
    };
    editor.addAssetSubject().onNext(asset_info::AssetInfo { asset_info::AssetType::image, {} });
    ASSERT_TRUE(stage.reached(ComposerStateMutation::addAsset));
    const model::CompositionDocument document = editor.viewModel()->document();
    ASSERT_TRUE(document.selectedComposedElement);
    EXPECT_EQ(document.selectedComposedElement->element.id(), pictureId) << "the new layer is the selected one";
    const auto& layers = document.composition.composedElements;
    EXPECT_EQ(std::count_if(layers.begin(), layers.end(),
                  [&pictureId](const model::ComposedElement& layer) { return layer.element.id() == pictureId; }),
        1);
    EXPECT_EQ(saved.size(), 1U) << "the project is saved with its new layer";
    EXPECT_TRUE(waitFor([&editor] { return editor.durationViewController().isVisible(); }))
        << "a new picture asks for its duration";
}

TEST(ComposerChooserTest, Screenshots)
{
    GeneratedProject project;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        EditorStage stage(project.document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        stage.editor->showChooser();
        ASSERT_TRUE(waitFor([&stage] {
            return stage.editor->chooserPanel()->x() == stage.editor->view()->width() - 278;
        }));
        QTest::qWait(200);
        const bool light = appearance == platform::ui::Appearance::light;
        // From the screen: the canvas is drawn by the GPU beneath the panels.
        platform::testing::screenPixels(stage.window).save(platform::testing::artifactPath(
            QStringLiteral("editor-chooser-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
    }
}

} // namespace
