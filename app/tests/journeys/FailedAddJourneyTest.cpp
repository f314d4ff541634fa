// A movie of sound alone picked while a deleted layer waits in the editor's undo history: the user is told why it
// cannot be added, the deleted layer keeps its records and its movie, Ctrl+Z brings it back drawing its frames, and
// Back saves the project and leaves for the gallery, whose clean-up keeps the layer too.
#include "EditorCanvas.hpp"
#include "EditorJourney.hpp"
#include "Journey.hpp"
#include "JourneyMedia.hpp"

#include <MediaTestClips.hpp>

#include <AppFeature/MainNavigationController.hpp>
#include <Common/Directories.hpp>
#include <Common/LocalizedString.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <Model/CompositionDocument.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/objectstore/FetchRequest.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

using namespace journeys;
using composer_view::ComposerViewController;
namespace objectstore = platform::objectstore;

// Where the canvas shows the top layer alone: the green-screen clip below is green there, its red subject far off.
const QRectF corner(0.05, 0.05, 0.2, 0.2);

// An AAC sound in an MP4 file, as a phone's voice recorder writes it: a movie without a picture track.
QString writeSoundOnlyMovie(const QString& folder)
{
    const QDir into(folder);
    const std::filesystem::path tone
        = media_test::writeToneWav(into.filePath(QStringLiteral("tone.wav")).toStdString(), 44100, 2, 1, 440, 0.3F);
    const std::filesystem::path movie = into.filePath(QStringLiteral("voice-memo.mp4")).toStdString();
    return QString::fromStdString(media_test::transcode(tone, movie, { "-vn", "-c:a", "aac" }).string());
}

// The store's record of that entity and uuid, if it has one.
std::shared_ptr<objectstore::ManagedObject> storedRecord(std::string_view entity, const QUuid& id)
{
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const auto records
        = store.context(store.mainStoreIdentifier())
              .fetch({ std::string(entity),
                  objectstore::Predicate::equalsIgnoringCase("uuid", id.toString(QUuid::WithoutBraces)) });
    return records.empty() ? nullptr : records.front();
}

// The movie in the element's asset folder.
bool assetMovieExists(const QUuid& element, const QString& name)
{
    const std::optional<QUrl> folder = common::assetsDirectoryURL(element.toString(QUuid::WithoutBraces).toUpper());
    return folder && QFile::exists(QDir(folder->toLocalFile()).filePath(name));
}

bool canvasShows(const ComposerViewController& editor, const QColor& color)
{
    const QImage canvas = compositionOnCanvas(editor);
    return !canvas.isNull() && deltaE(meanColor(canvas, partOf(canvas, corner)), color) < 15;
}

// The file picked through the add menu's document picker; true once the failure alert with the message of
// `messageKey` has shown, been answered and gone, and nothing was added.
bool pickFileThatCannotBeAdded(
    RunningJourneyApp& app, ComposerViewController& editor, const QString& file, const char* messageKey)
{
    const std::size_t layers = editor.viewModel()->document().composition.composedElements.size();
    const ExpectedFailureAlert expected(messageKey);
    const auto answer = answerNextFileDialog(file);
    composer_view::ChooserTableViewController* menu = app.openAddMenu(editor);
    if (menu == nullptr) {
        ADD_FAILURE() << "the add menu does not show";
        return false;
    }
    app.clickAddOption(*menu, QStringLiteral("Open the Document Picker"));
    const QString message = common::localizedString(messageKey);
    QMessageBox* alert = nullptr;
    if (!waitFor([&] { return (alert = visibleAlert()) != nullptr; }, 60s)) {
        ADD_FAILURE() << "the picked file adds nothing and nothing says why";
        return false;
    }
    EXPECT_EQ(alert->text().toStdString(), message.toStdString()) << "the alert does not give the reason";
    if (!answerAlert()) {
        ADD_FAILURE() << "the alert cannot be answered";
        return false;
    }
    EXPECT_EQ(editor.viewModel()->document().composition.composedElements.size(), layers)
        << "the file that cannot be added became a layer";
    return true;
}

TEST(FailedAddJourney, AMovieWithoutAPictureIsExplainedAndTheDeletedLayerComesBackWithUndo)
{
    const EnglishAlertsExpected alerts;
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    const QString movieB = GreenScreenClip::write(media.path());
    const QString movieA = ColorStepsClip::write(media.path());
    const QString soundOnly = writeSoundOnlyMovie(media.path());
    const QColor colorOfA = ColorStepsClip::colors[0];

    RunningJourneyApp app;
    ComposerViewController* editor = app.newProject();
    ASSERT_NE(editor, nullptr);
    // B on the bottom row, A over it, filling the canvas.
    ASSERT_TRUE(addFileOnRow(app, *editor, 0, movieB));
    ASSERT_TRUE(addFileOnRow(app, *editor, 1, movieA));
    const std::optional<model::ComposedElement> layerA = editor->viewModel()->document().selectedComposedElement;
    ASSERT_TRUE(layerA && layerA->element.isVideoElement());
    const QUuid elementA = layerA->element.id();
    const QString fileOfA = QFileInfo(movieA).fileName();
    ASSERT_TRUE(waitFor([&] { return canvasShows(*editor, colorOfA); })) << "the canvas never draws movie A";

    // A deleted and the project saved without it: its records and its movie wait for an undo.
    platform::testing::keyClickActive(editor->view(), Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return !layerWithId(*editor, layerA->id); })) << "Delete leaves movie A";
    ASSERT_TRUE(waitFor([&] {
        const auto layer = storedRecord(core_data_model::ManagedComposedElement::entityName, layerA->id);
        return layer != nullptr && layer->toOne("referringComposition") == nullptr;
    })) << "the project is never saved without movie A";
    ASSERT_TRUE(assetMovieExists(elementA, fileOfA));

    ASSERT_TRUE(pickFileThatCannotBeAdded(app, *editor, soundOnly, "editor.add-no-picture-track.message"));
    EXPECT_NE(storedRecord(core_data_model::ManagedComposedElement::entityName, layerA->id), nullptr)
        << "the failed add deleted the layer the user deleted a moment ago";
    EXPECT_NE(storedRecord(core_data_model::ManagedComposableElement::entityName, elementA), nullptr)
        << "the failed add deleted the movie element of the deleted layer";
    EXPECT_TRUE(assetMovieExists(elementA, fileOfA)) << "the failed add deleted the deleted layer's movie";

    editor->view()->setFocus(Qt::MouseFocusReason);
    platform::testing::keyClickActive(editor->view(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return layerWithId(*editor, layerA->id).has_value(); }))
        << "Ctrl+Z does not bring movie A back";
    EXPECT_TRUE(waitFor([&] { return canvasShows(*editor, colorOfA); }, 30s))
        << "movie A is back on the timeline, but the canvas does not draw it";

    // Back saves the project with A again and leaves; the gallery's clean-up finds A in the project.
    platform::ui::Button* back = editor->upperToolViewController().backButton();
    ASSERT_TRUE(waitFor([&] { return back->isVisible() && back->isEnabled(); }));
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return app.navigation().topViewController() == &app.gallery() && platform::ui::Animator::runningCount() == 0;
    })) << "Back does not leave the editor";
    const auto savedLayer = storedRecord(core_data_model::ManagedComposedElement::entityName, layerA->id);
    ASSERT_NE(savedLayer, nullptr) << "movie A's layer is not in the store";
    EXPECT_NE(savedLayer->toOne("referringComposition"), nullptr) << "the project was saved without movie A";
    EXPECT_TRUE(assetMovieExists(elementA, fileOfA)) << "movie A's file is gone after the gallery's clean-up";
}

} // namespace
