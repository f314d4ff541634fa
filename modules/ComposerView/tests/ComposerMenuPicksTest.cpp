// Assets picked with the mouse in the editor's side panel become layers: a picture and a drawing-product scene
// through the document picker, a drawing-product document from the shared folder, a scanned document picked or
// dropped. A new picture's duration panel goes with its layer and when playback starts. The camera asked for on a
// machine without one is explained.
#include "ChooserSamples.hpp"
#include "EditorStage.hpp"

#include <ComposerView/AppGroupCollectionViewController.hpp>
#include <ComposerView/AppGroupManager.hpp>
#include <ComposerView/ComposedElementDurationViewController.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposerTransformTool.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>

#include <Common/ChooserGridView.hpp>
#include <Common/LocalizedString.hpp>
#include <ProjectSettings/CameraDevices.hpp>

#include <platform/media/AudioOutput.hpp>
#include <platform/media/CaptureSource.hpp>

#include <platform/settings/UserDefaults.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>

#include <FileDialogAnswer.hpp>
#include <FileDropping.hpp>

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

using composer_view::ChooserTableViewController;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::waitFor;

// The editor with its side panel slid in by its shortcut; saving the project goes to `saved`.
struct MenuStage {
    platform::testing::FocusLock focus;
    GeneratedProject project;
    EditorStage stage { project.document };
    std::vector<model::CompositionDocument> saved;

    MenuStage()
    {
        EXPECT_TRUE(platform::testing::showActive(stage.window));
        EXPECT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        // The generated project is not in the store: its saves are kept here.
        stage.editor->addAssetServices.saveDocument
            = [this](const model::CompositionDocument& document) { saved.push_back(document); };
        platform::testing::keyClickActive(stage.editor->view(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(waitFor([this] { return stage.editor->isEmbeddedChooserShown() && menu().tableView()->isVisible(); }));
    }

    [[nodiscard]] ChooserTableViewController& menu() const { return *stage.editor->embeddedChooserTableViewController(); }

    void click(const QString& title) const
    {
        const auto& groups = menu().optionGroups();
        for (std::size_t section = 0; section < groups.size(); ++section) {
            for (std::size_t row = 0; row < groups[section].options.size(); ++row) {
                if (groups[section].options[row].title == title) {
                    QTreeWidget* tree = menu().tableView();
                    QTreeWidgetItem* item
                        = tree->topLevelItem(static_cast<int>(section))->child(static_cast<int>(row));
                    tree->scrollToItem(item);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                    return;
                }
            }
        }
        ADD_FAILURE() << "no option " << title.toStdString();
    }

    // The layer added last, once its state has come.
    [[nodiscard]] std::optional<model::ComposedElement> added()
    {
        if (!stage.reached(ComposerStateMutation::addAsset)) {
            return std::nullopt;
        }
        return stage.editor->viewModel()->document().selectedComposedElement;
    }
};

TEST(ComposerMenuPicksTest, APicturePickedThroughTheDocumentPickerBecomesALayer)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    const QString picture = composer_view::testing::writeJpeg(folder.path(), "pick.jpg", QSize(64, 36), Qt::red);
    MenuStage menu;
    const auto answer = platform::ui::testing::pickInFileDialog(picture);
    menu.click(QStringLiteral("Open the Document Picker"));
    const auto layer = menu.added();
    ASSERT_TRUE(layer);
    const model::ImageElement* image = layer->element.imageElement();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bounds.size(), QSizeF(64, 36));
    EXPECT_EQ(layer->startTick, menu.stage.editor->viewModel()->document().playheadTick);
    EXPECT_EQ(menu.saved.size(), 1U);
    EXPECT_TRUE(menu.stage.editor->isEmbeddedChooserShown()) << "the side panel stays for the next pick";
}

TEST(ComposerMenuPicksTest, APictureDroppedOnTheEditorBecomesALayerAsThePickerMakesIt)
{
    QTemporaryDir folder;
    const QString picture = composer_view::testing::writeJpeg(folder.path(), "drop.jpg", QSize(64, 36), Qt::red);
    MenuStage menu;
    ASSERT_TRUE(platform::ui::testing::dropFiles(*menu.stage.editor->view(), { picture }));
    const auto layer = menu.added();
    ASSERT_TRUE(layer);
    const model::ImageElement* image = layer->element.imageElement();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bounds.size(), QSizeF(64, 36));
    EXPECT_EQ(layer->startTick, menu.stage.editor->viewModel()->document().playheadTick);
    EXPECT_EQ(menu.saved.size(), 1U);
    EXPECT_TRUE(QFileInfo::exists(picture)) << "the dropped file is only read";
}

// A scanned document (its pages JPEG pictures, which the media probe takes for motion-JPEG frames) becomes a PDF
// layer of its pages, picked or dropped, whatever its name says.
TEST(ComposerMenuPicksTest, AScannedDocumentBecomesAPdfLayerOfItsPages)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    const struct {
        const char* name;
        QString path;
        bool dropped;
    } cases[] = {
        { "picked", composer_view::testing::writeScannedPdf(folder.path(), "scan.pdf", 3), false },
        { "dropped", composer_view::testing::writeScannedPdf(folder.path(), "dropped.pdf", 3), true },
        { "picked, named like a movie", composer_view::testing::writeScannedPdf(folder.path(), "scan.mp4", 3),
            false },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        MenuStage menu;
        if (each.dropped) {
            ASSERT_TRUE(platform::ui::testing::dropFiles(*menu.stage.editor->view(), { each.path }));
        } else {
            const auto answer = platform::ui::testing::pickInFileDialog(each.path);
            menu.click(QStringLiteral("Open the Document Picker"));
        }
        const auto layer = menu.added();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->element.videoElement(), nullptr);
        const model::PDFElement* pdf = layer->element.pdfElement();
        ASSERT_NE(pdf, nullptr);
        EXPECT_EQ(pdf->pageCount, 3);
        EXPECT_EQ(pdf->bounds.size(), QSizeF(64, 48)) << "a page is as large as its scan";
        EXPECT_EQ(menu.saved.size(), 1U);
    }
}

// The duration panel a new picture opens goes when the picture goes (undone, deleted) and when playback starts,
// all from the keyboard: it never stays over the canvas without its layer, nor over a playing composition.
TEST(ComposerMenuPicksTest, TheDurationPanelClosesWithItsLayerAndWhenPlaybackStarts)
{
    QTemporaryDir folder;
    const QString picture = composer_view::testing::writeJpeg(folder.path(), "drop.jpg", QSize(64, 36), Qt::red);
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool plays;
    } cases[] = {
        { "undone", Qt::Key_Z, Qt::ControlModifier, false },
        { "deleted", Qt::Key_Delete, Qt::NoModifier, false },
        { "played", Qt::Key_Space, Qt::NoModifier, true },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        MenuStage menu;
        auto& editor = *menu.stage.editor;
        editor.playbackServices.locateVideos = &composer_view_test::installedVideos;
        editor.playbackServices.makeAudioOutput = &platform::media::makeNullAudioOutput;
        ASSERT_TRUE(platform::ui::testing::dropFiles(*editor.view(), { picture }));
        const auto layer = menu.added();
        ASSERT_TRUE(layer);
        const auto& panel = editor.durationViewController();
        ASSERT_TRUE(waitFor([&] { return panel.isVisible(); })) << "a new picture asks for its duration";
        const auto holdsLayer = [&] {
            const auto& layers = editor.viewModel()->document().composition.composedElements;
            return std::any_of(layers.begin(), layers.end(),
                [&layer](const model::ComposedElement& other) { return other.id == layer->id; });
        };

        platform::testing::keyClickActive(editor.view(), each.key, each.modifiers);
        if (each.plays) {
            ASSERT_TRUE(waitFor([&] { return editor.isPlaying(); }));
        } else {
            ASSERT_TRUE(waitFor([&] { return !holdsLayer(); }));
        }
        EXPECT_TRUE(waitFor([&] { return !panel.isVisible() && panel.touchReportingView() == nullptr; }));
        if (each.plays) {
            EXPECT_TRUE(holdsLayer());
            platform::testing::keyClickActive(editor.view(), Qt::Key_Space);
            ASSERT_TRUE(waitFor([&] { return !editor.isPlaying(); }));
        }
    }
}

TEST(ComposerMenuPicksTest, AnAnimationFromTheSharedFolderBecomesALayer)
{
    QTemporaryDir shared;
    composer_view::testing::writeAnimationDocument(shared.path(), "scene.fn");
    auto& defaults = platform::settings::UserDefaults::standard();
    const QString key = QString::fromLatin1(composer_view::AppGroupLocation::folderSettingKey);
    defaults.setString(key, shared.path());
    const std::shared_ptr<void> restore(nullptr, [&defaults, key](void*) { defaults.remove(key); });
    MenuStage menu;
    menu.click(QStringLiteral("Open the Plumo Folder"));
    auto& navigation = *menu.stage.editor->embeddedChooserTableViewController()->navigationController();
    composer_view::AppGroupCollectionViewController* folder = nullptr;
    ASSERT_TRUE(waitFor([&] {
        folder = dynamic_cast<composer_view::AppGroupCollectionViewController*>(navigation.topViewController());
        return folder != nullptr && folder->collectionView()->isVisible()
            && !folder->collectionView()->frameOfItem(0).isEmpty();
    }));
    QTest::mouseClick(folder->collectionView()->viewport(), Qt::LeftButton, {},
        folder->collectionView()->frameOfItem(0).center());
    const auto layer = menu.added();
    ASSERT_TRUE(layer);
    ASSERT_NE(layer->element.drawingSequence(), nullptr);
    EXPECT_EQ(layer->element.drawingSequence()->drawings.size(), 3U);
    EXPECT_EQ(layer->renderingModel->duration(), 300) << "a quarter of a second lasts five";
    EXPECT_EQ(menu.saved.size(), 1U);
}

TEST(ComposerMenuPicksTest, APickedDrawingProductSceneBecomesANestedCompositionUntilUndone)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    const QString picked = composer_view::testing::writeCompositionDocument(folder.path(), "scene.fn");
    MenuStage menu;
    auto& editor = *menu.stage.editor;
    const model::CompositionDocument before = editor.viewModel()->document();
    const auto answer = platform::ui::testing::pickInFileDialog(picked);
    menu.click(QStringLiteral("Open the Document Picker"));
    const auto layer = menu.added();
    ASSERT_TRUE(layer);
    const model::Composition* scene = layer->element.composition();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->canvasFrame, QRectF(0, 0, 640, 480));
    ASSERT_EQ(scene->composedElements.size(), 1U);
    const model::ComposedElement& placed = scene->composedElements.front();
    ASSERT_NE(placed.element.drawingSequence(), nullptr);
    EXPECT_EQ(placed.element.drawingSequence()->drawings.size(), 2U);
    EXPECT_EQ(placed.startTick, 60) << "the product counts 30 ticks a second";

    EXPECT_EQ(layer->startTick, before.playheadTick);
    EXPECT_EQ(layer->renderingModel->duration(), 360);
    const QSizeF canvas = before.composition.canvasFrame.size();
    EXPECT_NEAR(layer->renderingModel->transform(0).m11(), std::min(canvas.width() / 640, canvas.height() / 480), 1e-9)
        << "a scene is fitted by its frame, not its drawn bounds";
    EXPECT_EQ(composer_view::segmentedModel(*layer)->anchor(), QPointF(320, 240));
    ASSERT_EQ(menu.saved.size(), 1U);
    EXPECT_EQ(menu.saved.front().selectedComposedElement->id, layer->id) << "saved with its new layer";
    EXPECT_TRUE(QFileInfo::exists(picked)) << "only the picked copy goes";

    QTest::mouseClick(editor.upperToolViewController().undoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return editor.viewModel()->document().composition.composedElements.size()
            == before.composition.composedElements.size();
    }));
    const auto& layers = editor.viewModel()->document().composition.composedElements;
    EXPECT_TRUE(std::none_of(layers.begin(), layers.end(),
        [&layer](const model::ComposedElement& each) { return each.id == layer->id; }))
        << "undo takes the scene away";
}

TEST(ComposerMenuPicksTest, TheCameraAskedForWithoutOneSaysWhyAndAddsNothing)
{
    auto& cameras = project_settings::CameraDevices::shared();
    cameras.discover(platform::media::SyntheticCaptureSource({}, true));
    const std::shared_ptr<void> restore(nullptr, [&cameras](void*) { cameras.discover(); });
    MenuStage menu;
    const std::size_t layers = menu.stage.editor->viewModel()->document().composition.composedElements.size();
    menu.click(QStringLiteral("Add the Camera"));
    const QString message = common::localizedString(
        QString::fromLatin1(composer_view::ComposerViewController::noCameraMessageKey));
    QPointer<QMessageBox> alert;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const auto boxes = widget->findChildren<QMessageBox*>();
            for (QMessageBox* box : boxes) {
                if (box->isVisible() && box->text() == message) {
                    alert = box;
                }
            }
        }
        return alert != nullptr;
    }));
    EXPECT_EQ(message, QStringLiteral("No camera was found. Connect a camera to add it to the project."));
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Please Note")) << "a missing camera is no failure";
    QTest::keyClick(alert, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !alert || !alert->isVisible(); }));
    EXPECT_EQ(menu.stage.editor->viewModel()->document().composition.composedElements.size(), layers);
    EXPECT_TRUE(menu.saved.empty());
}

} // namespace
