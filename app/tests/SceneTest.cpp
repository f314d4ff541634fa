#include "App/ActivityFile.hpp"
#include "App/Application.hpp"
#include "App/SceneDelegate.hpp"

#include "AppTestSupport.hpp"
#include "ProjectValues.hpp"

#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>

#include <Common/Names.hpp>
#include <DemoOverlayView/DemoOverlayView.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/objectstore/ObjectId.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using app_feature::UserActivity;
using persistent_store::PersistentStore;
namespace keys = common::StateRestorationKey;

void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The window over the application's shared store (this process's own), with settings the test sets.
class Scene : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the application's start installs them, once for the process.
        static const bool ready = (app::installServices(*QCoreApplication::instance()), true);
        static_cast<void>(ready);
    }

    app::SceneServices services()
    {
        app::SceneServices made { .environment = app_feature::standardApplicationEnvironment() };
        made.store = &PersistentStore::shared();
        made.isNewAppVersion = [this] { return newVersion; };
        made.isDemoMode = [this] { return demoMode; };
        made.hidePropLibrary = [this] { return hidePropLibrary; };
        made.cachesFolder = [this]() -> std::optional<QString> { return folder.filePath(QStringLiteral("Caches")); };
        made.activityFile = folder.filePath(QStringLiteral("activity.json"));
        return made;
    }

    static model::CompositionDocument storeProject(const QString& title)
    {
        model::CompositionDocument document = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
        document.title = title;
        const model::GalleryDocument entry(QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), title, {}, {});
        PersistentStore::shared().insertGalleryDocument(entry, document,
            persistent_store_test::inputsFor(document.composition), PersistentStore::shared().mainStoreIdentifier());
        return document;
    }

    static QVariantMap editorOn(const model::CompositionDocument& document)
    {
        const auto* id = document.persistentStoreId()->objectIdentifier<platform::objectstore::ObjectId>();
        return { { QString(keys::isComposerViewOpen), true }, { QString(keys::isProjectViewOpen), false },
            { QString(keys::compositionDocumentURI), QUrl(id->uriRepresentation()) } };
    }

    // The document of the editor on top, if one is.
    static std::optional<QUuid> editedComposition(const app::SceneDelegate& scene)
    {
        const auto* editor
            = dynamic_cast<composer_view::ComposerViewController*>(scene.navigationController()->topViewController());
        return editor ? std::optional(editor->viewModel()->document().composition.id()) : std::nullopt;
    }

    QTemporaryDir folder;
    bool newVersion = false;
    bool demoMode = false;
    bool hidePropLibrary = false;
};

TEST_F(Scene, TheSavedActivityComesBackUnlessThisIsANewVersionsFirstRun)
{
    const model::CompositionDocument document = storeProject("Saved");
    ASSERT_TRUE(app::writeActivityFile(services().activityFile, UserActivity { QString(app_feature::mainActivityType), editorOn(document) }));

    newVersion = true;
    app::SceneDelegate updated(services());
    updated.willConnect(std::nullopt);
    EXPECT_EQ(updated.navigationController()->viewControllers().size(), 1U) << "an update starts at the gallery";

    newVersion = false;
    app::SceneDelegate same(services());
    same.willConnect(std::nullopt);
    EXPECT_EQ(editedComposition(same), document.composition.id());
    EXPECT_TRUE(same.window()->isVisible());
}

TEST_F(Scene, TheCommandLinesActivityWinsOverTheSavedOne)
{
    const model::CompositionDocument saved = storeProject("Saved");
    const model::CompositionDocument given = storeProject("Given");
    ASSERT_TRUE(app::writeActivityFile(services().activityFile, UserActivity { QString(app_feature::mainActivityType), editorOn(saved) }));
    app::SceneDelegate scene(services());
    scene.willConnect(UserActivity { QString(app_feature::mainActivityType), editorOn(given) });
    EXPECT_EQ(editedComposition(scene), given.composition.id());
}

TEST_F(Scene, ADamagedActivityFileRestoresNothing)
{
    writeFile(services().activityFile, R"({"activityType": "com.plumo.ZQCyclora.mainActivity", "userInfo": {"isCom)");
    app::SceneDelegate scene(services());
    scene.willConnect(std::nullopt);
    EXPECT_EQ(scene.navigationController()->viewControllers().size(), 1U);
}

TEST_F(Scene, ClosingTheWindowSavesTheOpenScreens)
{
    const model::CompositionDocument document = storeProject("Open");
    app::SceneDelegate scene(services());
    scene.willConnect(std::nullopt);
    scene.navigationController()->openComposer(document);
    scene.window()->close();
    const std::optional<UserActivity> saved = app::readActivityFile(services().activityFile);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->userInfo->value(QString(keys::isComposerViewOpen)), QVariant(true));
    EXPECT_EQ(saved->userInfo->value(QString(keys::compositionDocumentURI)), editorOn(document).value(
        QString(keys::compositionDocumentURI)));
}

// Compared as the platform reports the window once it shows: with no window manager there is no frame, so the
// place asked for is the place given.
TEST_F(Scene, TheWindowComesBackWhereItWasAndAsLarge)
{
    platform::settings::UserDefaults settings(folder.filePath(QStringLiteral("settings.ini")));
    app::SceneServices kept = services();
    kept.windowSettings = &settings;
    const platform::testing::FocusLock focus;
    for (const bool maximised : { false, true }) {
        QRect placed;
        {
            app::SceneDelegate first(kept);
            first.willConnect(std::nullopt);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(first.window()));
            // Near the screen's top, where a title bar would be if there were one.
            const QRect asked(first.window()->geometry().topLeft() + QPoint(13, 7), QSize(700, 500));
            first.window()->setGeometry(asked);
            ASSERT_TRUE(QTest::qWaitFor([&] { return first.window()->geometry() == asked; }, 20000))
                << "the window was not placed where asked";
            placed = first.window()->geometry();
            if (maximised) {
                first.window()->showMaximized();
                ASSERT_TRUE(QTest::qWaitFor([&] { return first.window()->isMaximized(); }, 20000));
            }
            first.window()->close();
        }
        app::SceneDelegate next(kept);
        next.willConnect(std::nullopt);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(next.window()));
        EXPECT_EQ(next.window()->isMaximized(), maximised);
        EXPECT_EQ(next.window()->normalGeometry(), placed) << "un-maximising gives the earlier place back";
        if (!maximised) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return next.window()->geometry() == placed; }, 20000))
                << "placed at " << next.window()->geometry().x() << "," << next.window()->geometry().y() << " "
                << next.window()->width() << "x" << next.window()->height();
        }
        next.window()->close();
    }
}

// The earlier generation's store and what the gallery is told before the window first shows.
TEST_F(Scene, TheGalleryIsFlaggedForTheEarlierStoreBeforeTheWindowShows)
{
    const QString documents = QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("Documents"));
    const QString legacyStore = QDir(documents).filePath(QStringLiteral("ZQCyclora.sqlite"));
    platform::settings::UserDefaults& defaults = platform::settings::UserDefaults::standard();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool flagged;
    };
    const std::vector<Case> cases {
        { "no earlier store", [] { }, false },
        { "an earlier store and an empty store", [&] { writeFile(legacyStore); }, true },
        { "an earlier store beside projects", [] { storeProject("New"); }, true },
        { "the migration marked completed", [&] { defaults.setBoolean(QStringLiteral("legacyMigrationCompleted"), true); },
            false },
    };
    for (const Case& legacyCase : cases) {
        legacyCase.arrange();
        // The flag is read when the gallery first appears, so it has to be set before the window shows; the
        // gallery then presents the migration screen.
        int migrationScreens = 0;
        app::SceneServices flagged = services();
        flagged.environment.gallery.makeMigrationViewController = [&migrationScreens] {
            ++migrationScreens;
            return std::make_shared<platform::ui::ViewController>();
        };
        app::SceneDelegate scene(std::move(flagged));
        scene.willConnect(std::nullopt);
        gallery_view::GalleryViewController& gallery = scene.navigationController()->gallery();
        ASSERT_TRUE(app_test::waitFor([&] {
            return migrationScreens > 0
                || gallery.appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
        })) << legacyCase.name;
        EXPECT_EQ(migrationScreens, legacyCase.flagged ? 1 : 0) << legacyCase.name;
        EXPECT_TRUE(QFile::exists(legacyStore) || std::string_view(legacyCase.name) == "no earlier store")
            << legacyCase.name << ": nothing is deleted";
    }
    defaults.remove(QStringLiteral("legacyMigrationCompleted"));
}

TEST_F(Scene, ActivationShowsOneDemoOverlayWhileDemoModeIsOn)
{
    app::SceneDelegate scene(services());
    scene.willConnect(std::nullopt);
    ASSERT_TRUE(platform::testing::showActive(*scene.window()));
    demoMode = true;
    scene.sceneDidBecomeActive();
    scene.sceneDidBecomeActive();
    ASSERT_NE(demo_overlay_view::DemoOverlayView::current(), nullptr);
    EXPECT_EQ(scene.window()->findChildren<demo_overlay_view::DemoOverlayView*>().size(), 1);
    demoMode = false;
    scene.sceneDidBecomeActive();
    EXPECT_EQ(demo_overlay_view::DemoOverlayView::current(), nullptr);
    scene.sceneDidBecomeActive();
    EXPECT_EQ(demo_overlay_view::DemoOverlayView::current(), nullptr);
}

TEST_F(Scene, ActivationDropsThePropThumbnailsOnlyWhileThePropLibraryIsHidden)
{
    const QString caches = folder.filePath(QStringLiteral("Caches"));
    const QString thumbnails = QDir(caches).filePath(QStringLiteral("PropThumbnails"));
    const QString sibling = QDir(caches).filePath(QStringLiteral("PropThumbnailsKept/a.png"));
    writeFile(sibling);
    app::SceneDelegate scene(services());
    scene.willConnect(std::nullopt);

    struct Case {
        const char* name;
        bool present;
        bool hidden;
        bool remains;
    };
    for (const Case& thumbnailCase : { Case { "absent", false, true, false }, Case { "present", true, true, false },
             Case { "shown library", true, false, true } }) {
        if (thumbnailCase.present) {
            writeFile(QDir(thumbnails).filePath(QStringLiteral("prop.png")));
        }
        hidePropLibrary = thumbnailCase.hidden;
        scene.sceneDidBecomeActive();
        EXPECT_EQ(QFileInfo::exists(thumbnails), thumbnailCase.remains) << thumbnailCase.name;
        EXPECT_TRUE(QFileInfo::exists(sibling)) << thumbnailCase.name << ": only the thumbnails' own folder goes";
    }
}

} // namespace
