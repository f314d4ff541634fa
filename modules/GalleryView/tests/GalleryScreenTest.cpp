#include "GalleryFixture.hpp"

#include <Common/Names.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <HelpView/WelcomeViewController.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QMenu>
#include <QMessageBox>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;
using Start = SandboxedSettings::Start;

class GalleryScreenTest : public GalleryFixture { };

TEST_F(GalleryScreenTest, TheHeaderHoldsHelpSettingsSearchAndAdd)
{
    GalleryViewController& screen = show();
    EXPECT_EQ(screen.headerView()->height(), 44);
    EXPECT_EQ(screen.helpButton()->geometry(), QRect(4, 0, 44, 44));
    EXPECT_EQ(screen.settingsButton()->geometry(), QRect(48, 0, 44, 44));
    EXPECT_EQ(screen.addButton()->geometry(), QRect(1024 - 52, 0, 44, 44));
    EXPECT_EQ(screen.searchBar()->width(), 1024 / 2 - 32);
    EXPECT_EQ(screen.searchBar()->geometry().center().x(), 511);
    EXPECT_EQ(screen.searchBar()->placeholderText(), "filter with tags");
    EXPECT_EQ(screen.referenceView()->geometry(), QRect(0, 44 + 128, 1024, 768 - 44 - 128));
    EXPECT_EQ(collection().view()->geometry(), QRect(0, 44, 1024, 768 - 44));
    EXPECT_EQ(dockedAt, collection().view());
}

TEST_F(GalleryScreenTest, CreatingANewProjectStoresItEmptyAndOpensIt)
{
    GalleryViewController& screen = show();
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen.presentedMenu() && screen.presentedMenu()->isVisible(); }));
    QStringList items;
    for (QAction* action : screen.presentedMenu()->actions()) {
        if (!action->isSeparator()) {
            items.append(action->text());
        }
    }
    EXPECT_EQ(items, (QStringList { "Create a New Project", "Import a Project", "Cancel" }));
    screen.presentedMenu()->actions().front()->trigger();
    screen.presentedMenu()->close();
    ASSERT_EQ(navigation->composed.size(), 1U);
    EXPECT_TRUE(navigation->composed[0].composition.composedElements.empty());
    EXPECT_EQ(sandbox.projectCount(), 1U);
    EXPECT_TRUE(collection().galleryDocuments().empty()) << "the card comes with the editor's report";

    // Ctrl+N does the same.
    QTest::keyClick(screen.view(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(navigation->composed.size(), 2U);
    EXPECT_EQ(sandbox.projectCount(), 2U);
}

TEST_F(GalleryScreenTest, ClickingACardOrReturnOnTheSelectedOneOpensItInTheEditorAndStampsIt)
{
    const model::GalleryDocument older = storeProject(QStringLiteral("Older"));
    storeProject(QStringLiteral("Newer"));
    const model::CompositionDocument olderProject = sandbox.storedProject(older);
    GalleryViewController& screen = show();
    QTest::mouseClick(collection().cellForItem(1)->mainView(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(waitFor([&] { return navigation->composed.size() == 1; }));
    EXPECT_EQ(navigation->composed[0].composition.id(), olderProject.composition.id());
    EXPECT_EQ(sandbox.store().galleryDocuments(sandbox.store().mainStoreIdentifier())[0].id(), older.id());

    collection().scrollArea()->setFocus();
    QTest::keyClick(collection().scrollArea(), Qt::Key_Right);
    QTest::keyClick(collection().scrollArea(), Qt::Key_Right);
    EXPECT_EQ(collection().selectedIndex(), 1);
    EXPECT_TRUE(collection().cellForItem(1)->isFrameHighlighted());
    QTest::keyClick(collection().scrollArea(), Qt::Key_Left);
    QTest::keyClick(collection().scrollArea(), Qt::Key_Return);
    ASSERT_EQ(navigation->composed.size(), 2U);
    EXPECT_EQ(navigation->composed[1].composition.id(), sandbox.storedProject(collection().filteredDocuments()[0]).composition.id());
    (void)screen;
}

TEST_F(GalleryScreenTest, AProjectThatCannotBeLoadedShowsTheFailureAlertAndOpensNothing)
{
    GalleryViewController& screen = show();
    // An entry whose project was never stored.
    const model::GalleryDocument broken(QUuid::createUuid(), false, {}, std::nullopt, std::nullopt, QStringLiteral("Gone"));
    for (const bool projectView : { false, true }) {
        if (projectView) {
            collection().insertGalleryDocument(broken);
            screen.viewProject(broken.id(), [] {});
        } else {
            screen.openGalleryDocument(broken);
        }
        ASSERT_NE(screen.presentedAlert(), nullptr);
        EXPECT_EQ(screen.presentedAlert()->windowTitle(), "Something Went Wrong");
        // Said in words of the translations; the error itself goes to the log.
        EXPECT_EQ(screen.presentedAlert()->text(), "This project could not be opened.");
        screen.presentedAlert()->close();
        waitFor([&] { return screen.presentedAlert() == nullptr; });
    }
    EXPECT_TRUE(navigation->composed.empty());
    EXPECT_TRUE(navigation->viewed.empty());
}

TEST_F(GalleryScreenTest, AStoredProjectThatNoLongerLoadsKeepsItsDate)
{
    const model::GalleryDocument project = storeProject(QStringLiteral("Broken"));
    storeProject(QStringLiteral("Newer"));
    GalleryViewController& screen = show();
    // The project loses its composition.
    const auto gallery0 = sandbox.store().galleryDocuments(sandbox.store().mainStoreIdentifier());
    ASSERT_EQ(gallery0.back().id(), project.id());
    platform::objectstore::Context& context = sandbox.store().context(sandbox.store().mainStoreIdentifier());
    context.deleteObject(sandbox.store().managedObject(*project.elementDocumentPersistentStoreId())->toOne("composition"));
    ASSERT_TRUE(sandbox.store().save(sandbox.store().mainStoreIdentifier()));
    const auto before = sandbox.store().galleryDocuments(sandbox.store().mainStoreIdentifier());
    ASSERT_EQ(before.size(), 2U);
    screen.openGalleryDocument(collection().galleryDocuments()[1]);
    ASSERT_NE(screen.presentedAlert(), nullptr);
    EXPECT_EQ(sandbox.store().galleryDocuments(sandbox.store().mainStoreIdentifier()).back().lastEditedDate,
        before.back().lastEditedDate);
    screen.presentedAlert()->close();
}

TEST_F(GalleryScreenTest, TheBadgeShowsWhileNewTutorialsWaitAndHidesAfterHelp)
{
    helpSettings.setNewTutorialIndicatorVisible(true);
    GalleryViewController& screen = show();
    EXPECT_TRUE(screen.badgeLabel()->isVisible());
    EXPECT_EQ(screen.badgeLabel()->text(), "New");
    QTest::mouseClick(screen.helpButton(), Qt::LeftButton);
    EXPECT_EQ(helpMade, 1);
    EXPECT_NE(dynamic_cast<platform::ui::NavigationController*>(presented()), nullptr);
    EXPECT_FALSE(screen.badgeLabel()->isVisible());
    EXPECT_FALSE(helpSettings.isNewTutorialIndicatorVisible());

    // A notification without a Boolean hides it too.
    center.post(common::NotificationName::tutorialIndicatorVisible, nullptr,
        { { QString::fromLatin1(common::tutorialIndicatorVisibleKey.rawValue()), true } });
    EXPECT_TRUE(screen.badgeLabel()->isVisible());
    center.post(common::NotificationName::tutorialIndicatorVisible, nullptr,
        { { QString::fromLatin1(common::tutorialIndicatorVisibleKey.rawValue()), QStringLiteral("yes") } });
    EXPECT_FALSE(screen.badgeLabel()->isVisible());

    screen.dismiss(false);
    QTest::mouseClick(screen.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_GT(broughtToFront, 0);
}

TEST_F(GalleryScreenTest, AnEditedProjectReloadsTheGridAndDropsASearchThatHidesIt)
{
    storeProject(QStringLiteral("Cat"), QStringLiteral("cat"));
    GalleryViewController& screen = show();
    screen.searchBar()->setText(QStringLiteral("cat"));
    screen.searchBarTextDidEndEditing();
    const model::GalleryDocument dog = storeProject(QStringLiteral("Dog"), QStringLiteral("dog"));
    center.post(common::NotificationName::elementDocumentEdited, nullptr, { { QStringLiteral("galleryDocument"), 3 } });
    EXPECT_EQ(shownTitles(), (QStringList { "Cat" }));
    center.post(common::NotificationName::elementDocumentEdited, nullptr,
        { { QStringLiteral("galleryDocument"), QVariant::fromValue(dog) } });
    EXPECT_EQ(shownTitles(), (QStringList { "Dog", "Cat" }));
    EXPECT_TRUE(screen.searchBar()->text().isEmpty());
    EXPECT_FALSE(collection().searchStr);
}

class FirstAppearanceTest : public GalleryFixture, public ::testing::WithParamInterface<std::tuple<bool, bool, Start>> {
protected:
    FirstAppearanceTest()
        : GalleryFixture(std::get<2>(GetParam()))
    {
    }
};

TEST_P(FirstAppearanceTest, MigratesOrTidiesThenGreetsOnceARun)
{
    const auto [performMigration, legacyFile, start] = GetParam();
    withMigration = true;
    documents = sandbox.path(QStringLiteral("Documents"));
    QDir().mkpath(*documents);
    if (legacyFile) {
        corvale_test::writeFile(*documents + QStringLiteral("/ZQCyclora.sqlite"), "earlier store");
    }
    // A layer no project holds, with its mask file, shows whether the clean-up ran.
    platform::objectstore::Context& context = sandbox.store().mainCoreDataModel().viewContext();
    const auto layer = context.insert(core_data_model::ManagedComposedElement::entityName);
    layer->setValue("isMasked", true);
    ASSERT_TRUE(persistent_store::PersistentStore::saveIfChanged(context));
    const QString orphan = sandbox.path(QStringLiteral("Application Support/Masks/"))
        + layer->string("uuid").value_or(QString()) + QStringLiteral(".PNG");
    corvale_test::writeFile(orphan, "mask");

    gallery = std::make_shared<GalleryViewController>(environment());
    gallery->performMigration = performMigration;
    host.setRootViewController(gallery);
    ASSERT_TRUE(platform::testing::showActive(host));
    waitFor([this] { return gallery->isInitialized() || gallery->isMigrating(); });

    const bool migrates = performMigration && legacyFile;
    EXPECT_EQ(migrationsMade, migrates ? 1 : 0);
    EXPECT_EQ(gallery->isMigrating(), migrates);
    EXPECT_EQ(gallery->performMigration, migrates);
    EXPECT_EQ(QFileInfo::exists(orphan), performMigration) << "tidied only without a migration request";
    EXPECT_EQ(QFileInfo::exists(*documents + QStringLiteral("/ZQCyclora.sqlite")), legacyFile);
    if (migrates) {
        EXPECT_FALSE(gallery->isInitialized());
        // The migration screen dismisses itself when it is done.
        presented()->dismiss(false);
        waitFor([this] { return gallery->isInitialized(); });
        EXPECT_FALSE(gallery->isMigrating());
        EXPECT_FALSE(gallery->performMigration);
        EXPECT_FALSE(QFileInfo::exists(orphan));
    }
    EXPECT_TRUE(gallery->isInitialized());
    const bool welcomed = dynamic_cast<help_view::WelcomeViewController*>(presented()) != nullptr;
    EXPECT_EQ(welcomed, start == Start::firstUse);
    EXPECT_EQ(whatsNewMade, start == Start::newVersion ? 1 : 0);

    // A second appearance greets nobody.
    gallery->dismiss(false);
    gallery->beginAppearanceTransition(false, false);
    gallery->endAppearanceTransition();
    gallery->beginAppearanceTransition(true, false);
    gallery->endAppearanceTransition();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(whatsNewMade, start == Start::newVersion ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstAppearanceTest,
    ::testing::Combine(::testing::Bool(), ::testing::Bool(),
        ::testing::Values(Start::firstUse, Start::newVersion, Start::sameVersion)));

class WelcomeTest : public GalleryFixture {
protected:
    WelcomeTest()
        : GalleryFixture(Start::firstUse)
    {
    }
};

TEST_F(WelcomeTest, StartDocksTheOnboardingPlayerAgainstTheReferenceViewAndLaterOnlyCloses)
{
    GalleryViewController& screen = show();
    auto* welcome = dynamic_cast<help_view::WelcomeViewController*>(presented());
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->modalPresentationStyle(), platform::ui::PresentationStyle::formSheet);
    QTest::mouseClick(welcome->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return onboardingDockedAt != nullptr; }));
    EXPECT_EQ(onboardingDockedAt, screen.referenceView());
    EXPECT_EQ(presented(), nullptr);

    onboardingDockedAt = nullptr;
    auto again = std::make_shared<help_view::WelcomeViewController>();
    again->delegate = std::static_pointer_cast<GalleryViewController>(gallery);
    screen.presentFromGallery(again, false);
    QTest::mouseClick(again->laterButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return presented() == nullptr; }));
    EXPECT_EQ(onboardingDockedAt, nullptr);

    // Escape, from where the screen put the keys, does what the later button does.
    auto third = std::make_shared<help_view::WelcomeViewController>();
    third->delegate = std::static_pointer_cast<GalleryViewController>(gallery);
    screen.presentFromGallery(third, false);
    QWidget* focused = third->view()->window()->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(third->view()->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return presented() == nullptr; }));
    EXPECT_EQ(onboardingDockedAt, nullptr);
}

} // namespace
