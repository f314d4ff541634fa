#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/MainNavigationController.hpp>

#include "ProjectValues.hpp"
#include "ApplicationServicesOnce.hpp"

#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <LegacyMigration/MigrationViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/Names.hpp>
#include <Corvale/ProjectPackages.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/async/MainQueue.hpp>
#include <platform/objectstore/ObjectId.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <RawZip.hpp>

#include <gtest/gtest.h>

namespace {

using app_feature::MainNavigationController;
using app_feature::UserActivity;
using persistent_store::PersistentStore;
namespace keys = common::StateRestorationKey;

enum class Screen { gallery, projectView, editor, other };

Screen kindOf(const platform::ui::ViewController& screen)
{
    if (dynamic_cast<const gallery_view::GalleryViewController*>(&screen)) {
        return Screen::gallery;
    }
    if (dynamic_cast<const project_view::ProjectViewController*>(&screen)) {
        return Screen::projectView;
    }
    if (dynamic_cast<const composer_view::ComposerViewController*>(&screen)) {
        return Screen::editor;
    }
    return Screen::other;
}

QUrl uriOf(const model::CompositionDocument& document)
{
    return QUrl(document.persistentStoreId()->objectIdentifier<platform::objectstore::ObjectId>()->uriRepresentation());
}

// The store files in Application Support, to see that a refused restore leaves none behind.
QStringList storeFiles()
{
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(support).entryList({ QStringLiteral("*.sqlite*") }, QDir::Files, QDir::Name);
}

class MainNavigation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_feature_test::installApplicationServicesOnce(); }

    void SetUp() override
    {
        navigation = MainNavigationController::make(app_feature::standardApplicationEnvironment());
        host.setRootViewController(navigation);
        host.resize(1024, 768);
    }

    // A project stored in the store, with its gallery entry.
    static model::CompositionDocument storeProject(const QString& storeIdentifier, const QString& title)
    {
        model::CompositionDocument document = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
        document.title = title;
        const model::GalleryDocument entry(QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), title, {}, {});
        PersistentStore::shared().insertGalleryDocument(
            entry, document, persistent_store_test::inputsFor(document.composition), storeIdentifier);
        return document;
    }

    std::vector<Screen> stack() const
    {
        std::vector<Screen> kinds;
        for (const auto& screen : navigation->viewControllers()) {
            kinds.push_back(kindOf(*screen));
        }
        return kinds;
    }

    platform::ui::WindowHost host;
    std::shared_ptr<MainNavigationController> navigation;
};

TEST_F(MainNavigation, TheGalleryOpensProjectsThroughItAndTheActivityRecordsTheStack)
{
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->gallery().appNavigationManager.lock(), navigation);
    const model::CompositionDocument document = storeProject(PersistentStore::shared().mainStoreIdentifier(), "One");

    navigation->openProjectView(document);
    ASSERT_EQ(stack(), (std::vector { Screen::gallery, Screen::projectView }));
    auto* projectView = dynamic_cast<project_view::ProjectViewController*>(navigation->topViewController());
    EXPECT_EQ(projectView->appNavigationManager.lock(), navigation);
    QVariantMap info = *navigation->stateRestorationActivity().userInfo;
    EXPECT_EQ(info.value(QString(keys::isComposerViewOpen)), QVariant(false));
    EXPECT_EQ(info.value(QString(keys::isProjectViewOpen)), QVariant(true));
    EXPECT_EQ(info.value(QString(keys::compositionDocumentURI)), QVariant(uriOf(document)));
    EXPECT_FALSE(info.contains(QString(keys::persistentContainerName))) << "only the editor names its container";

    navigation->openComposer(document);
    ASSERT_EQ(stack(), (std::vector { Screen::gallery, Screen::projectView, Screen::editor }));
    const UserActivity activity = navigation->stateRestorationActivity();
    EXPECT_EQ(activity.activityType, QStringLiteral("com.plumo.ZQCyclora.mainActivity"));
    EXPECT_FALSE(activity.isEligibleForHandoff);
    info = *activity.userInfo;
    EXPECT_EQ(info.value(QString(keys::isComposerViewOpen)), QVariant(true));
    EXPECT_EQ(info.value(QString(keys::isProjectViewOpen)), QVariant(true));
    EXPECT_EQ(info.value(QString(keys::persistentContainerName)), QVariant(QStringLiteral("plumo3")));
    EXPECT_FALSE(info.contains(QString(keys::gallerySearchKey))) << "an empty search is not written";
}

TEST_F(MainNavigation, ADocumentThatIsNotStoredGetsTheFailureAlertAndNoEditor)
{
    const model::CompositionDocument unsaved = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
    host.show();
    navigation->openComposer(unsaved);
    EXPECT_EQ(stack(), std::vector { Screen::gallery });
    ASSERT_NE(navigation->presentedAlert(), nullptr);
    EXPECT_EQ(navigation->presentedAlert()->windowTitle(),
        common::localizedString(QStringLiteral("alert.failure.title")));
    EXPECT_EQ(navigation->presentedAlert()->text(), common::localizedString(QStringLiteral("gallery.open-failure.message")))
        << "the application's words, not the error's";
}

TEST_F(MainNavigation, ATraitChangeWithoutAFloatingPlayerOnlyPassesTheTraitsOn)
{
    platform::ui::TraitCollection compact = navigation->traitCollection();
    compact.horizontalSizeClass = platform::ui::SizeClass::compact;
    navigation->applyTraitCollection(compact);
    EXPECT_EQ(navigation->gallery().traitCollection(), compact);
}

// What a saved activity brings back.
struct RestoreCase {
    const char* name;
    // The entries, given the stored project's URI.
    std::function<QVariantMap(const QUrl& uri)> userInfo;
    std::vector<Screen> expected;
};

void PrintTo(const RestoreCase& restoreCase, std::ostream* stream)
{
    *stream << restoreCase.name;
}

class Restoration : public MainNavigation, public ::testing::WithParamInterface<RestoreCase> { };

QVariantMap openFlags(bool editor, bool projectView)
{
    return { { QString(keys::isComposerViewOpen), editor }, { QString(keys::isProjectViewOpen), projectView } };
}

QVariantMap with(QVariantMap entries, QLatin1StringView key, const QVariant& value)
{
    entries.insert(QString(key), value);
    return entries;
}

TEST_P(Restoration, RebuildsOnlyWhatTheActivityAndTheStoreAllow)
{
    const RestoreCase& restoreCase = GetParam();
    const model::CompositionDocument document = storeProject(PersistentStore::shared().mainStoreIdentifier(), "Two");
    const QStringList filesBefore = storeFiles();

    UserActivity activity;
    activity.userInfo = with(restoreCase.userInfo(uriOf(document)), keys::gallerySearchKey, QStringLiteral("sky"));
    navigation->restore(activity);

    EXPECT_EQ(stack(), restoreCase.expected);
    EXPECT_EQ(navigation->gallery().searchBar()->text(), QStringLiteral("sky")) << "the search comes back first";
    EXPECT_EQ(storeFiles(), filesBefore) << "no container is made or left behind";
    for (const auto& screen : navigation->viewControllers()) {
        if (const auto* editor = dynamic_cast<const composer_view::ComposerViewController*>(screen.get())) {
            EXPECT_EQ(*editor->viewModel()->document().persistentStoreId(), *document.persistentStoreId());
            EXPECT_EQ(editor->storeIdentifier(), PersistentStore::shared().mainStoreIdentifier());
        } else if (const auto* projectView = dynamic_cast<const project_view::ProjectViewController*>(screen.get())) {
            EXPECT_EQ(*projectView->compositionDocument().persistentStoreId(), *document.persistentStoreId());
            EXPECT_EQ(projectView->appNavigationManager.lock(), navigation);
        }
    }
}

const std::vector<Screen> galleryAlone { Screen::gallery };

INSTANTIATE_TEST_SUITE_P(Activities, Restoration,
    ::testing::Values(
        RestoreCase { "ProjectViewThenEditor",
            [](const QUrl& uri) { return with(openFlags(true, true), keys::compositionDocumentURI, uri); },
            { Screen::gallery, Screen::projectView, Screen::editor } },
        RestoreCase { "EditorInTheMainContainerByName",
            [](const QUrl& uri) {
                return with(with(openFlags(true, false), keys::compositionDocumentURI, uri),
                    keys::persistentContainerName, QStringLiteral("plumo3"));
            },
            { Screen::gallery, Screen::editor } },
        RestoreCase { "FlagsFalse",
            [](const QUrl& uri) { return with(openFlags(false, false), keys::compositionDocumentURI, uri); },
            galleryAlone },
        RestoreCase { "FlagsOfAnotherType",
            [](const QUrl& uri) {
                QVariantMap entries = with(openFlags(false, false), keys::compositionDocumentURI, uri);
                entries.insert(QString(keys::isComposerViewOpen), QStringLiteral("true"));
                return entries;
            },
            galleryAlone },
        RestoreCase { "NoUri", [](const QUrl&) { return openFlags(true, true); }, galleryAlone },
        RestoreCase { "UriAsText",
            [](const QUrl& uri) { return with(openFlags(true, false), keys::compositionDocumentURI, uri.toString()); },
            galleryAlone },
        RestoreCase { "UriOfNoRecord",
            [](const QUrl& uri) {
                QString text = uri.toString();
                text.replace(QRegularExpression(QStringLiteral("p\\d+$")), QStringLiteral("p999999"));
                return with(openFlags(true, true), keys::compositionDocumentURI, QUrl(text));
            },
            galleryAlone },
        RestoreCase { "ContainerNameLeavingTheFolder",
            [](const QUrl& uri) {
                return with(with(openFlags(true, false), keys::compositionDocumentURI, uri),
                    keys::persistentContainerName, QStringLiteral("../x"));
            },
            galleryAlone },
        RestoreCase { "ContainerNameWithASeparator",
            [](const QUrl& uri) {
                return with(with(openFlags(true, false), keys::compositionDocumentURI, uri),
                    keys::persistentContainerName, QStringLiteral("a/b"));
            },
            galleryAlone },
        RestoreCase { "EmptyContainerName",
            [](const QUrl& uri) {
                return with(with(openFlags(true, false), keys::compositionDocumentURI, uri),
                    keys::persistentContainerName, QString());
            },
            galleryAlone },
        RestoreCase { "LongContainerName",
            [](const QUrl& uri) {
                return with(with(openFlags(true, false), keys::compositionDocumentURI, uri),
                    keys::persistentContainerName, QString(300, QLatin1Char('a')));
            },
            galleryAlone },
        RestoreCase { "UnknownTemporaryContainer",
            [](const QUrl& uri) {
                return with(with(openFlags(true, false), keys::compositionDocumentURI, uri),
                    keys::persistentContainerName, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
            },
            galleryAlone }),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

TEST_F(MainNavigation, ADeletedProjectLeavesTheGalleryAlone)
{
    PersistentStore& store = PersistentStore::shared();
    const model::CompositionDocument document = storeProject(store.mainStoreIdentifier(), "Gone");
    const QUrl uri = uriOf(document);
    ASSERT_TRUE(PersistentStore::deleteAndSave(store.managedObject(*document.persistentStoreId())));

    UserActivity activity;
    activity.userInfo = with(openFlags(true, true), keys::compositionDocumentURI, uri);
    navigation->restore(activity);
    EXPECT_EQ(stack(), galleryAlone);
}

TEST_F(MainNavigation, ATutorialProjectInATemporaryStoreIsReopenedByItsContainerName)
{
    PersistentStore& store = PersistentStore::shared();
    const QString temporary = store.openStore();
    const model::CompositionDocument document = storeProject(temporary, "Tutorial");
    navigation->openComposer(document);
    const QVariantMap saved = *navigation->stateRestorationActivity().userInfo;
    const QString container = saved.value(QString(keys::persistentContainerName)).toString();
    EXPECT_EQ(container, store.containerName(temporary));
    EXPECT_NE(container, QStringLiteral("plumo3"));

    const auto restored = MainNavigationController::make(app_feature::standardApplicationEnvironment());
    restored->restore(UserActivity { QString(app_feature::mainActivityType), saved });
    ASSERT_EQ(restored->viewControllers().size(), 2U);
    const auto* editor = dynamic_cast<const composer_view::ComposerViewController*>(restored->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->storeIdentifier(), temporary);
    EXPECT_TRUE(editor->isProjectTemporary());
}

} // namespace

namespace {

TEST_F(MainNavigation, TheGalleryConvertsTheEarlierStoreWithTheMigrationScreen)
{
    const gallery_view::GalleryEnvironment environment = app_feature::standardGalleryEnvironment();
    ASSERT_TRUE(static_cast<bool>(environment.makeMigrationViewController));
    EXPECT_NE(dynamic_cast<legacy_migration::MigrationViewController*>(environment.makeMigrationViewController().get()),
        nullptr);
}

// An earlier-generation package of one empty layer.
QByteArray earlierPackage()
{
    using platform::archive::ArchiveObject;
    const auto dictionary = [](std::initializer_list<std::pair<const char*, ArchiveObject>> entries) {
        platform::archive::ObjectDictionary made;
        for (const auto& [key, value] : entries) {
            made.entries.emplace_back(ArchiveObject::string(QString::fromLatin1(key)), value);
        }
        return ArchiveObject::dictionary(std::move(made));
    };
    const ArchiveObject layer = dictionary({ { "sources", ArchiveObject::array({}) } });
    const ArchiveObject compositor = dictionary({ { "layers", ArchiveObject::array({ layer }) } });
    const ArchiveObject project
        = dictionary({ { "title", ArchiveObject::string(QStringLiteral("Old times")) }, { "compositor", compositor } });
    platform::files::testing::RawZipEntry data;
    data.name = QByteArrayLiteral("zqcy.data");
    data.content = platform::archive::archivedData(project);
    return platform::files::testing::rawZip({ data });
}

TEST_F(MainNavigation, AnEarlierPackageTakesTheSettingsAsTheyWereWhenItsImportStarted)
{
    app_settings::AppSettings& settings = app_settings::AppSettings::shared();
    const model::CameraPosition saved = settings.cameraPosition();
    settings.setCameraPosition(model::CameraPosition::back);
    const corvale::PackageServices services = app_feature::standardPackageServices();
    // The reader works off the main thread: a later change is not what it reads.
    settings.setCameraPosition(model::CameraPosition::front);
    const QString file
        = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
              .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".plumo-cy"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(earlierPackage());
    written.close();

    std::optional<model::GalleryDocument> imported;
    bool failed = false;
    corvale::importProjectPackage(services, file)
        .then([&](const model::GalleryDocument& gallery) { imported = gallery; })
        .catchError([&](std::exception_ptr) { failed = true; });
    ASSERT_TRUE(
        platform::async::MainQueue::runUntil([&] { return imported.has_value() || failed; }, std::chrono::seconds(60)));
    settings.setCameraPosition(saved);
    QFile::remove(file);
    ASSERT_TRUE(imported.has_value());
    const model::CompositionDocument document = PersistentStore::shared().compositionDocument(
        *imported->elementDocumentPersistentStoreId(), [](const model::ComposableElementWrapper&) { return nullptr; });
    EXPECT_EQ(document.cameraPosition, model::CameraPosition::back);
}

TEST_F(MainNavigation, PackageServicesDrawAProjectsGalleryPictureAndReadEarlierPackages)
{
    const corvale::PackageServices services = app_feature::standardPackageServices();
    EXPECT_TRUE(static_cast<bool>(services.earlierGenerationReader));
    std::optional<QByteArray> png;
    services.compositionThumbnail(persistent_store_test::documentOf(persistent_store_test::compositionOf({})))
        .then([&png](const QByteArray& bytes) { png = bytes; });
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return png.has_value(); }, std::chrono::seconds(30)));
    const QImage picture = QImage::fromData(*png, "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(static_cast<double>(picture.width()) / picture.height(), 414.0 / 126.0, 0.02)
        << "the gallery card's picture proportions";
}

} // namespace
