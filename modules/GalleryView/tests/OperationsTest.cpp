#include "GalleryFixture.hpp"

#include <GalleryView/DamagedProject.hpp>
#include <GalleryView/ExportFailureMessage.hpp>
#include <GalleryView/ImportFileDialog.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <Corvale/CorvaleErrors.hpp>

#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <FileDialogAnswer.hpp>
#include <FileDropping.hpp>

#include <Model/ImageElement.hpp>

#include <QContextMenuEvent>
#include <QMessageBox>
#include <QTimer>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;

class OperationsTest : public GalleryFixture {
protected:
    void SetUp() override
    {
        GalleryFixture::SetUp();
        storeProject(
            QStringLiteral("Cat"), QStringLiteral("cat"), corvale_test::pngBytes(corvale_test::greyPattern(3)));
        storeProject(QStringLiteral("Dog"), QStringLiteral("dog"));
        show();
    }

    // Waits with the animation clock running.
    bool settle(const std::function<bool()>& condition)
    {
        return waitFor([&] {
            clock.advance(std::chrono::milliseconds(16));
            return condition();
        });
    }

    QAbstractButton* alertButton(QMessageBox::ButtonRole role) const
    {
        for (QAbstractButton* button : gallery->presentedAlert()->buttons()) {
            if (gallery->presentedAlert()->buttonRole(button) == role) {
                return button;
            }
        }
        return nullptr;
    }

    platform::ui::ManualAnimationClock clock;
};

TEST_F(OperationsTest, DeleteAsksAndCancelKeepsTheProjectWhileDeleteRemovesIt)
{
    for (const bool confirm : { false, true }) {
        GalleryCollectionViewCell* cell = collection().cellForItem(0);
        QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
        clock.runUntilIdle();
        QTest::mouseClick(cell->deleteButton(), Qt::LeftButton);
        ASSERT_NE(gallery->presentedAlert(), nullptr);
        EXPECT_EQ(gallery->presentedAlert()->text(), "Delete the selected project?");
        EXPECT_FALSE(cell->deleteButton()->isEnabled()) << "the action runs until a button is chosen";
        QAbstractButton* choice = alertButton(confirm ? QMessageBox::DestructiveRole : QMessageBox::RejectRole);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->text(), confirm ? "Delete" : "Cancel");
        QTest::mouseClick(choice, Qt::LeftButton);
        waitFor([this] { return gallery->presentedAlert() == nullptr; });
        EXPECT_EQ(shownTitles(), confirm ? QStringList { "Cat" } : (QStringList { "Dog", "Cat" }));
        EXPECT_EQ(sandbox.projectCount(), confirm ? 1U : 2U);
    }
    // The Delete key asks for the selected card.
    collection().scrollArea()->setFocus();
    QTest::keyClick(collection().scrollArea(), Qt::Key_Right);
    QTest::keyClick(collection().scrollArea(), Qt::Key_Delete);
    ASSERT_NE(gallery->presentedAlert(), nullptr);
    QTest::mouseClick(alertButton(QMessageBox::DestructiveRole), Qt::LeftButton);
    EXPECT_TRUE(shownTitles().isEmpty());
    EXPECT_EQ(sandbox.projectCount(), 0U);
}

TEST_F(OperationsTest, DuplicatePutsTheCopyFirst)
{
    GalleryCollectionViewCell* cell = collection().cellForItem(1);
    QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
    clock.runUntilIdle();
    QTest::mouseClick(cell->duplicateButton(), Qt::LeftButton);
    EXPECT_EQ(shownTitles(), (QStringList { "Cat", "Dog", "Cat" }));
    EXPECT_NE(collection().filteredDocuments()[0].id(), collection().filteredDocuments()[2].id());
    EXPECT_EQ(collection().filteredDocuments()[0].thumbnailData, collection().filteredDocuments()[2].thumbnailData);
    EXPECT_EQ(sandbox.projectCount(), 3U);
    EXPECT_TRUE(cell->duplicateButton()->isEnabled());
}

TEST_F(OperationsTest, ExportInBothModesSharesTheFileRemovesItAfterAndItImportsBack)
{
    for (const bool demo : { false, true }) {
        demoMode = demo;
        GalleryCollectionViewCell* cell = collection().cellForItem(0);
        ASSERT_EQ(cell->titleLabel()->text(), "Dog");
        QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
        clock.runUntilIdle();
        QTest::mouseClick(cell->exportButton(), Qt::LeftButton);
        ASSERT_TRUE(settle([this] { return dynamic_cast<platform::ui::ShareSheet*>(presented()) != nullptr; }));
        auto* sheet = dynamic_cast<platform::ui::ShareSheet*>(presented());
        const QString path = QString::fromStdString(sheet->item().path->string());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(QFileInfo(path).suffix() == "plumo-cy", !demo) << path.toStdString();
        EXPECT_EQ(sheet->item().suggestedFileName, QStringLiteral("Dog.") + QFileInfo(path).suffix())
            << "saved under the project's title";
        EXPECT_EQ(sheet->popoverOptions().sourceView, cell->exportButton());
        ASSERT_TRUE(sheet->popoverOptions().adaptivePresentationStyle);
        EXPECT_EQ(sheet->popoverOptions().adaptivePresentationStyle(platform::ui::TraitCollection {}),
            platform::ui::PresentationStyle::none);
        const QString kept
            = sandbox.path(QStringLiteral("kept-%1").arg(demo)) + QStringLiteral(".") + QFileInfo(path).suffix();
        ASSERT_TRUE(QFile::copy(path, kept));
        platform::testing::keyClickActive(&host, Qt::Key_Escape);
        ASSERT_TRUE(settle([&] { return !QFileInfo::exists(path) && presented() == nullptr; }));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));

        if (!demo) {
            // The package comes back as a new project, first in the grid.
            importChoice = kept;
            platform::testing::keyClickActive(gallery->view(), Qt::Key_O, Qt::ControlModifier);
            ASSERT_TRUE(settle([this] { return collection().galleryDocuments().size() == 3; }));
            EXPECT_EQ(shownTitles().front(), "Dog");
            EXPECT_EQ(sandbox.projectCount(), 3U);
            EXPECT_TRUE(QFileInfo::exists(kept)) << "the chosen file is only read";
            EXPECT_TRUE(QDir(sandbox.path(QStringLiteral("tmp"))).entryList({ "import-*" }, QDir::Dirs).isEmpty());

            // Dropped from the file manager, it comes back the same way.
            ASSERT_TRUE(platform::ui::testing::dropFiles(*gallery->view(), { kept }));
            ASSERT_TRUE(settle([this] { return collection().galleryDocuments().size() == 4; }));
            EXPECT_EQ(shownTitles().front(), "Dog");
            EXPECT_TRUE(QFileInfo::exists(kept)) << "the dropped file is only read";
            EXPECT_TRUE(QDir(sandbox.path(QStringLiteral("tmp"))).entryList({ "import-*" }, QDir::Dirs).isEmpty());
        }
    }
}

TEST_F(OperationsTest, AFailedImportShowsTheFailureAlert)
{
    importChoice = sandbox.path(QStringLiteral("not-a-package.plumo-cy"));
    corvale_test::writeFile(*importChoice, "not a zip");
    gallery->presentImportPicker();
    ASSERT_TRUE(settle([this] { return gallery->presentedAlert() != nullptr; }));
    EXPECT_EQ(gallery->presentedAlert()->windowTitle(), "Something Went Wrong");
    EXPECT_EQ(gallery->presentedAlert()->text(), "This file could not be imported as a project.")
        << "the reason goes to the log, not into the alert";
    EXPECT_EQ(sandbox.projectCount(), 2U);
    gallery->presentedAlert()->close();
}

TEST_F(OperationsTest, AFailedExportShowsTheFailureAlertAfterTheProgressScreen)
{
    // Its picture's file is gone: the export finds out.
    model::ImageElement picture(QUuid::createUuid(), { 0, 0, 8, 8 });
    model::CompositionDocument document = persistent_store_test::documentOf(
        persistent_store_test::compositionOf({ persistent_store_test::layerOf(picture, 0) }));
    document.title = QStringLiteral("Missing");
    const model::GalleryDocument stored = sandbox.storeProject(
        document, { { picture.id(), model::DataLocator::assetDirectoryFilename("gone.png") } }, {});
    collection().reloadGalleryDocuments();
    collection().applyFilter();
    ASSERT_EQ(shownTitles().front(), "Missing");
    gallery->exportProject(stored.id(), nullptr, [] {});
    settle([this] {
        return gallery->presentedAlert() != nullptr || dynamic_cast<platform::ui::ShareSheet*>(presented());
    });
    ASSERT_NE(gallery->presentedAlert(), nullptr) << (presented() ? presented()->metaObject()->className() : "nothing");
    EXPECT_EQ(gallery->presentedAlert()->text(), "This project could not be exported. Please try again.")
        << "the reason goes to the log, not into the alert";
    EXPECT_EQ(presented(), nullptr) << "the progress screen is gone first";
    gallery->presentedAlert()->close();
    ASSERT_TRUE(waitFor([this] { return gallery->presentedAlert() == nullptr; }));
}

// A project whose records no editor can take fails the same way every time: the alert says it is damaged rather
// than asking for another try, and the healthy projects beside it still export and duplicate.
TEST_F(OperationsTest, ADamagedProjectSaysSoOnExportAndDuplicate)
{
    enum class Operation { exporting, duplicating };
    const auto composition = [this](const model::GalleryDocument& stored) {
        return std::dynamic_pointer_cast<core_data_model::ManagedComposition>(
            sandbox.store().managedObject(*stored.elementDocumentPersistentStoreId())->toOne("composition"));
    };
    const struct {
        const char* name;
        std::function<void(const model::GalleryDocument&)> damage;
    } damages[] = {
        { "a canvas of 0 x 0", [&](const model::GalleryDocument& stored) { composition(stored)->setCanvasFrame({}); } },
        { "its composition gone",
            [this](const model::GalleryDocument& stored) {
                sandbox.store()
                    .managedObject(*stored.elementDocumentPersistentStoreId())
                    ->setToOne("composition", nullptr);
            } },
    };
    const struct {
        Operation operation;
        const char* message;
    } operations[] = {
        { Operation::exporting, "This project is damaged and cannot be exported." },
        { Operation::duplicating, "This project is damaged and cannot be duplicated." },
    };
    const auto run = [this](Operation operation, std::size_t card) {
        GalleryCollectionViewCell* cell = collection().cellForItem(card);
        QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
        clock.runUntilIdle();
        QTest::mouseClick(
            operation == Operation::exporting ? cell->exportButton() : cell->duplicateButton(), Qt::LeftButton);
    };
    std::size_t stored = 2;
    for (const auto& damage : damages) {
        const model::GalleryDocument damaged = storeProject(QStringLiteral("Damaged"));
        damage.damage(damaged);
        ++stored;
        collection().reloadGalleryDocuments();
        collection().applyFilter();
        ASSERT_EQ(shownTitles().front(), "Damaged");
        for (const auto& c : operations) {
            SCOPED_TRACE(std::string(damage.name) + (c.operation == Operation::exporting ? ", export" : ", duplicate"));
            for (int attempt = 1; attempt <= 2; ++attempt) {
                run(c.operation, 0);
                ASSERT_TRUE(settle([this] { return gallery->presentedAlert() != nullptr; }));
                EXPECT_EQ(gallery->presentedAlert()->text().toStdString(), c.message) << "attempt " << attempt;
                EXPECT_EQ(presented(), nullptr) << "no progress screen for a project that cannot be read";
                gallery->presentedAlert()->close();
                ASSERT_TRUE(waitFor([this] { return gallery->presentedAlert() == nullptr; }));
            }
            EXPECT_EQ(sandbox.projectCount(), stored) << "nothing was copied";
        }
    }

    ASSERT_EQ(shownTitles(), (QStringList { "Damaged", "Damaged", "Dog", "Cat" }));
    run(Operation::exporting, 2);
    ASSERT_TRUE(settle([this] { return dynamic_cast<platform::ui::ShareSheet*>(presented()) != nullptr; }));
    EXPECT_EQ(gallery->presentedAlert(), nullptr);
    platform::testing::keyClickActive(&host, Qt::Key_Escape);
    ASSERT_TRUE(settle([this] { return presented() == nullptr; }));
    run(Operation::duplicating, 2);
    EXPECT_EQ(gallery->presentedAlert(), nullptr);
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Damaged", "Damaged", "Dog", "Cat" }));
}

TEST_F(OperationsTest, ViewOpensTheProjectViewAndStampsTheDate)
{
    const model::GalleryDocument older = collection().galleryDocuments()[1];
    GalleryCollectionViewCell* cell = collection().cellForItem(1);
    QTest::mouseClick(cell->moreButton(), Qt::LeftButton);
    clock.runUntilIdle();
    QTest::mouseClick(cell->viewButton(), Qt::LeftButton);
    ASSERT_EQ(navigation->viewed.size(), 1U);
    EXPECT_EQ(navigation->viewed[0].composition.id(), sandbox.storedProject(older).composition.id());
    EXPECT_EQ(sandbox.store().galleryDocuments(sandbox.store().mainStoreIdentifier())[0].id(), older.id());
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Cat" })) << "the order changes at the next load";
}

TEST_F(OperationsTest, TheContextMenuOffersTheFourOperations)
{
    QStringList titles;
    QTimer::singleShot(0, [&] {
        if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : shown->actions()) {
                titles.append(action->text());
            }
            shown->close();
        }
    });
    GalleryCollectionViewCell* cell = collection().cellForItem(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), cell->mainView()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(collection().scrollArea()->viewport(), &event);
    EXPECT_EQ(titles, (QStringList { "Delete", "Duplicate", "Export", "Project View" }));
}

} // namespace

namespace {

TEST(ExportFailureMessage, DamageAndAMissingElementHaveTheirOwnWordsAndOtherErrorsTheGeneralMessage)
{
    const QString missing = "Your project could not be exported because at least one element (an image, video, or "
                            "animation) could\nnot be found. Please open the project in the editor, fix or remove any "
                            "missing elements, and try again.";
    const QString general = "This project could not be exported. Please try again.";
    const std::vector<std::pair<std::exception_ptr, QString>> cases {
        { std::make_exception_ptr(corvale::CorvaleExportException(corvale::CorvaleExportError::nilAsset)), missing },
        { std::make_exception_ptr(corvale::CloudKitExportException(corvale::CloudKitExportError::nilAsset)), missing },
        { std::make_exception_ptr(corvale::CorvaleExportException(corvale::CorvaleExportError::nilURL)), general },
        { std::make_exception_ptr(std::runtime_error("disk full")), general },
        { std::make_exception_ptr(42), general },
        { std::make_exception_ptr(gallery_view::DamagedProjectException("ManagedModelError.elementDocumentInvalid")),
            "This project is damaged and cannot be exported." },
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(gallery_view::exportFailureMessage(error), message);
    }
}

} // namespace

namespace {

TEST(ImportFileDialog, OffersProjectPackagesAndEveryFileAndReturnsThePickOrNothing)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("trip.plumo-cy"));
    corvale_test::writeFile(package, "zip");
    const auto dialog = gallery_view::makeImportFileDialog(nullptr);
    EXPECT_EQ(dialog->nameFilters(), (QStringList { "Projects (*.plumo-cy)", "All files (*)" }));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    for (const bool accept : { true, false }) {
        const auto answer = platform::ui::testing::whenFileDialogShows([&](QFileDialog& shown) {
            if (accept) {
                shown.selectFile(package);
                QMetaObject::invokeMethod(&shown, "accept");
            } else {
                shown.reject();
            }
        });
        QWidget parent;
        const std::optional<QString> chosen = gallery_view::chooseProjectPackageFile(&parent);
        EXPECT_EQ(chosen, accept ? std::optional(package) : std::nullopt);
    }
}

} // namespace
