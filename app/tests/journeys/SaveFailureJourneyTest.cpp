// The store stops taking writes while a project is open: a full disk, then a store made read-only for good. The editor
// says so once while the user edits and keeps the edit, saves it once writing works again, and when saving keeps
// failing the user leaves through the alert; the gallery then has the project as it was last saved. The store fails
// through a SQLite VFS of the test's own, the default before the application opens its store.
#include "EditorJourney.hpp"
#include "Journey.hpp"

#include "App/DataFolderLock.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <Model/CompositionDocument.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>

#include "FailingWrites.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

namespace {

using namespace journeys;
using composer_view::ComposerViewController;

constexpr const char* failedInEditor = "editor.save-failure.message";

std::vector<QUuid> layerIds(const model::CompositionDocument& document)
{
    std::vector<QUuid> ids;
    for (const model::ComposedElement& layer : document.composition.composedElements) {
        ids.push_back(layer.id);
    }
    return ids;
}

// The layers of the project as the application's store holds them.
std::vector<QUuid> storedLayerIds(const model::CompositionDocument& project)
{
    return layerIds(persistent_store::PersistentStore::shared().compositionDocument(*project.persistentStoreId(), {}));
}

// The alerts shown so far with the English text of `key`.
std::size_t shownWithText(const AlertLog& log, const char* key)
{
    const EnglishTexts english;
    std::size_t count = 0;
    for (const AlertLog::Alert& alert : log.shown()) {
        count += english.keysOf(alert.text).contains(QString::fromLatin1(key)) ? 1 : 0;
    }
    return count;
}

std::size_t visibleAlerts()
{
    std::size_t count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        count += box != nullptr && box->isVisible() ? 1 : 0;
    }
    return count;
}

// Delete pressed in the editor: true once the selected layer has left the project.
bool deleteSelectedLayer(ComposerViewController& editor)
{
    const std::size_t before = editor.viewModel()->document().composition.composedElements.size();
    if (!editor.viewModel()->document().selectedComposedElement) {
        ADD_FAILURE() << "no layer is selected";
        return false;
    }
    platform::testing::keyClickActive(editor.view(), Qt::Key_Delete);
    return waitFor([&] { return editor.viewModel()->document().composition.composedElements.size() == before - 1; });
}

// Ctrl+Z in the editor: true once the deleted layer is back in the project.
bool undoDeletion(ComposerViewController& editor)
{
    const std::size_t before = editor.viewModel()->document().composition.composedElements.size();
    platform::testing::keyClickActive(editor.view(), Qt::Key_Z, Qt::ControlModifier);
    return waitFor([&] { return editor.viewModel()->document().composition.composedElements.size() == before + 1; });
}

// The gallery shown with the project's card, once the screens rest; the card.
gallery_view::GalleryCollectionViewCell* shownCard(RunningJourneyApp& app)
{
    gallery_view::GalleryCollectionViewCell* card = nullptr;
    waitFor([&] {
        card = app.gallery().galleryCollectionViewController().cellForItem(0);
        return app.navigation().topViewController() == &app.gallery() && card != nullptr
            && card->mainView()->isVisible() && platform::ui::Animator::runningCount() == 0;
    });
    return card;
}

// The project's card clicked in the gallery: its editor once ready, a new one (not `left`), or null.
ComposerViewController* openFromTheGallery(RunningJourneyApp& app, const QPointer<ComposerViewController>& left)
{
    gallery_view::GalleryCollectionViewCell* card = shownCard(app);
    if (card == nullptr) {
        ADD_FAILURE() << "the gallery does not show the project's card";
        return nullptr;
    }
    QTest::mouseClick(card->mainView(), Qt::LeftButton, {}, card->mainView()->rect().center());
    ComposerViewController* opened = app.readyEditor();
    if (opened == nullptr || opened == left.data()) {
        ADD_FAILURE() << "the project's card does not open it in the editor";
        return nullptr;
    }
    return opened;
}

void clickBack(ComposerViewController& editor)
{
    platform::ui::Button* back = editor.upperToolViewController().backButton();
    ASSERT_TRUE(waitFor([&] { return back->isVisible() && back->isEnabled(); }));
    QTest::mouseClick(back, Qt::LeftButton);
}

TEST(SaveFailureJourney, AStoreThatStopsTakingWritesIsToldOnceKeepsTheEditAndLetsTheUserLeaveWithWhatWasSaved)
{
    const EnglishAlertsExpected alerts;
    const AlertLog log;
    objectstore_test::FailingWrites writes;
    // As the entry point starts: the data folder claimed first, so the store is this instance's alone.
    app::configureApplicationIdentity();
    const app::DataFolderLock lock;
    ASSERT_EQ(lock.state(), app::DataFolderLock::State::held);
    RunningJourneyApp app;

    // A project of two text layers, saved by Back and opened again from its card.
    ComposerViewController* first = app.newProject();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(addTextOnRow(app, *first, 0, QStringLiteral("ONE")));
    ASSERT_TRUE(addTextOnRow(app, *first, 1, QStringLiteral("TWO")));
    const QPointer<ComposerViewController> left(first);
    clickBack(*first);
    ComposerViewController* editor = openFromTheGallery(app, left);
    ASSERT_NE(editor, nullptr);
    const model::CompositionDocument opened = editor->viewModel()->document();
    ASSERT_EQ(storedLayerIds(opened), layerIds(opened));

    // The disk fills: a layer deleted is said to be unsaved once, however often the autosave tries again.
    writes.failWith(SQLITE_FULL);
    {
        const ExpectedFailureAlert unsaved(failedInEditor);
        ASSERT_TRUE(deleteSelectedLayer(*editor));
        ASSERT_TRUE(waitFor([] { return visibleAlert() != nullptr; })) << "the failed autosave is not told";
        const int refused = writes.refusedWrites();
        ASSERT_TRUE(waitFor([&] { return writes.refusedWrites() > refused; })) << "the autosave is not tried again";
        QTest::qWait(500);
        EXPECT_EQ(shownWithText(log, failedInEditor), 1U) << "told once, not at each attempt";
        EXPECT_EQ(visibleAlerts(), 1U);
        ASSERT_TRUE(clickButtonWhenShown(QStringLiteral("Keep Editing")));
    }
    const std::vector<QUuid> edited = layerIds(editor->viewModel()->document());
    EXPECT_NE(storedLayerIds(opened), edited) << "the store cannot have taken the deletion";

    // Space on the disk again: the edit is saved without another.
    writes.heal();
    EXPECT_TRUE(waitFor([&] { return storedLayerIds(opened) == edited; }, 30s))
        << "the edit kept in the editor is not saved once writing works again";

    // The store made read-only for good: the next edit (the deletion undone) cannot be saved, and Back cannot either;
    // the alert's way out leaves with the project as last saved.
    writes.failWith(SQLITE_READONLY);
    {
        const ExpectedFailureAlert unsaved(failedInEditor);
        ASSERT_TRUE(undoDeletion(*editor));
        ASSERT_TRUE(waitFor([] { return visibleAlert() != nullptr; })) << "the failed autosave is not told";
        ASSERT_TRUE(clickButtonWhenShown(QStringLiteral("Keep Editing")));
        ASSERT_TRUE(waitFor([] { return visibleAlert() == nullptr; }));
        const QPointer<ComposerViewController> leaving(editor);
        clickBack(*editor);
        ASSERT_TRUE(waitFor([] { return visibleAlert() != nullptr; })) << "Back's failed save is not told";
        EXPECT_EQ(visibleAlerts(), 1U);
        EXPECT_EQ(app.navigation().topViewController(), editor) << "Back left without saving or asking";
        writeScreenshots(app.window(), QStringLiteral("journey-save-failure"));
        ASSERT_TRUE(clickButtonWhenShown(QStringLiteral("Leave Without Saving")));
        ASSERT_NE(shownCard(app), nullptr) << "leaving through the alert does not show the gallery";
        EXPECT_EQ(storedLayerIds(opened), edited) << "the store holds something else than what was last saved";

        // Writing works again: the project opens as it was last saved, without the layer the unsaved undo brought back.
        writes.heal();
        editor = openFromTheGallery(app, leaving);
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(layerIds(editor->viewModel()->document()), edited);
    clickBack(*editor);
    EXPECT_NE(shownCard(app), nullptr);
    EXPECT_EQ(writes.sharedMemoryMaps(), 0)
        << "the store's write-ahead index was a mapped -shm file, whose pages fault once it cannot be written";
}

} // namespace
