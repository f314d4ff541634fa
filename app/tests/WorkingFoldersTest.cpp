// Project exports and imports, and the migration of earlier projects, work in folders of their own in the caches; a
// run killed half-way, or quit with a share sheet open, leaves them behind (and media folders no project uses), and
// the next start or the quit must take them away, but never from an instance that still runs.
#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"
#include "ProjectValues.hpp"

#include "App/DataFolderLock.hpp"

#include <GalleryView/GalleryViewController.hpp>

#include "LegacyStoreFixture.hpp"
#include "PrivateDisplay.hpp"

#include <AppSettings/AppSettings.hpp>
#include <Common/PendingMedia.hpp>
#include <LegacyMigration/MigrationLedger.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

// What a process of its own prints once its export or import is working.
constexpr const char* workingMarker = "the work is under way";

// The working folders anywhere under `folder`.
QStringList workingFoldersUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder,
        { QStringLiteral("export-*"), QStringLiteral("import-*"), QStringLiteral("earlier-masks-*"),
            QStringLiteral("earlier-store-*") },
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(it.next());
    }
    return found;
}

// This process's working folders.
QStringList ownWorkingFolders()
{
    return workingFoldersUnder(platform::files::temporaryFolder());
}

// A stored project in the gallery's list.
QUuid storeProject(gallery_view::GalleryViewController& gallery)
{
    model::CompositionDocument document = worker::newProject(app_settings::AppSettings::shared());
    document.title = QStringLiteral("Working");
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const model::GalleryDocument entry(
        QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), document.title, {}, {});
    store.insertGalleryDocument(
        entry, document, persistent_store_test::inputsFor(document.composition), store.mainStoreIdentifier());
    gallery.galleryCollectionViewController().reloadGalleryDocuments();
    return entry.id();
}

// Waits with this (main) thread's events left waiting, so that work which needs this thread goes no further.
bool waitHoldingTheMainThread(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

// Says that the work is under way and holds this thread until the process is killed.
[[noreturn]] void announceAndHoldUntilKilled()
{
    std::printf("%s\n", workingMarker);
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}

struct KilledWork {
    const char* name;
    // The tests that start the work in a process of their own.
    const char* filter;
    // Work that waits for the application to be active runs on a display of its own, where no other test program
    // takes the keyboard focus from it.
    bool needsTheFocus = false;
};

// The files named so anywhere under `folder`.
QStringList filesUnder(const QString& folder, const QString& name)
{
    QStringList found;
    QDirIterator it(folder, { name }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(it.next());
    }
    return found;
}

// A media folder in the data folder under `home`; with `noted`, as a run killed before storing its project leaves
// it, noted in the data folder's journal by a process other than the next start.
QString plantAssetFolder(const QString& home, bool noted)
{
    const QString dataFolder = home + QStringLiteral("/XDG_DATA_HOME/plumo3/plumo3");
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (noted) {
        common::PendingMediaJournal(dataFolder).note(common::PendingMediaKind::assetFolder, name);
    }
    const QString folder = dataFolder + QStringLiteral("/Assets/") + name;
    EXPECT_TRUE(QDir().mkpath(folder));
    QFile media(folder + QStringLiteral("/clip.mov"));
    EXPECT_TRUE(media.open(QIODevice::WriteOnly));
    media.write("frames");
    return folder;
}

TEST(WorkingFolders, WorkKilledHalfWayLeavesNothingForTheNextStartAndALiveInstancesFoldersAreKept)
{
    for (const KilledWork& work : { KilledWork { "an export", "WorkingFoldersKilledRun.ExportsAProject" },
             KilledWork { "an import", "WorkingFoldersKilledRun.ImportsAPackage" },
             KilledWork { "a migration", "WorkingFoldersKilledRun.MigratesEarlierProjects", true } }) {
        SCOPED_TRACE(work.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // The system's temporary folder, for this run alone.
        const QString systemTemporary = home.filePath(QStringLiteral("TMPDIR"));
        ASSERT_TRUE(QDir().mkpath(systemTemporary));
        std::optional<app_test::PrivateDisplay> display;
        if (work.needsTheFocus) {
            display.emplace(QSize(1280, 800));
            ASSERT_TRUE(display->isReady()) << display->problem().toStdString();
        }
        // Media such work links or extracts for a project it has not stored yet (noted before the work starts, which
        // notes its own in the same journal), and media nothing noted.
        const QString media = plantAssetFolder(home.path(), true);
        const QString unnoted = plantAssetFolder(home.path(), false);
        QProcessEnvironment environment = display ? display->environment() : QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), systemTemporary);
        QProcess process;
        app_test::startInProcessOfItsOwn(process, QString::fromLatin1(work.filter), home.path(), environment);
        QString output;
        if (!app_test::waitForOutput(process, output, QString::fromLatin1(workingMarker), std::chrono::minutes(3))) {
            process.kill();
            process.waitForFinished();
            FAIL() << "the work never started:\n" << (output + QString::fromUtf8(process.readAll())).toStdString();
        }
        const QStringList working = workingFoldersUnder(home.path());
        EXPECT_EQ(working.size(), 1) << working.join(QLatin1Char('\n')).toStdString();

        // A second instance while the first one works: it is refused before its clean-ups.
        EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("DataFolderLockSecondStart.*"), home.path()));
        EXPECT_EQ(workingFoldersUnder(home.path()), working) << "a running instance's working folders stay";
        EXPECT_TRUE(QFileInfo::exists(media)) << "a running instance's media folders stay";

        process.kill();
        ASSERT_TRUE(process.waitForFinished());
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(workingFoldersUnder(home.path()), working) << "killed, it leaves its working folder";
        EXPECT_EQ(filesUnder(systemTemporary, QStringLiteral("legacy.sqlite")), QStringList {})
            << "nothing of the user's in the system's temporary folder, which no start cleans";

        EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("WorkingFoldersNextStart.*"), home.path()));
        EXPECT_EQ(workingFoldersUnder(home.path()), QStringList {});
        EXPECT_FALSE(QFileInfo::exists(media))
            << "the next start removes media that ended work noted and no project uses";
        EXPECT_TRUE(QFileInfo::exists(unnoted)) << "media that nothing noted stays";
    }
}

TEST(WorkingFolders, QuittingWithTheExportsShareSheetOpenLeavesNoPackage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("WorkingFoldersQuitRun.*"), home.path()));
    EXPECT_EQ(workingFoldersUnder(home.path()), QStringList {});
}

// The application as its entry point starts it: named, then with its claim on the data folder.
class HeldApplication {
public:
    HeldApplication() { EXPECT_EQ(lock_.state(), app::DataFolderLock::State::held); }

    [[nodiscard]] const app_test::ApplicationOfItsOwn& application() const { return *application_; }

private:
    static QString namedDataFolder()
    {
        app::configureApplicationIdentity();
        return platform::files::applicationSupportFolder();
    }

    app::DataFolderLock lock_ { namedDataFolder() };
    std::unique_ptr<app_test::ApplicationOfItsOwn> application_ = std::make_unique<app_test::ApplicationOfItsOwn>();
};

TEST(WorkingFoldersKilledRun, ExportsAProject)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by WorkingFolders in a process of its own";
    }
    const HeldApplication held;
    gallery_view::GalleryViewController& gallery = held.application().gallery();
    ASSERT_TRUE(held.application().showPastTheWelcome());
    const QUuid project = storeProject(gallery);
    gallery.exportProject(project, nullptr, [] {});
    // The export makes its folder on a background queue, then reads the project's media from the store through
    // this thread: held here, it stays half-way.
    ASSERT_TRUE(waitHoldingTheMainThread([] { return !ownWorkingFolders().isEmpty(); }));
    announceAndHoldUntilKilled();
}

TEST(WorkingFoldersKilledRun, ImportsAPackage)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by WorkingFolders in a process of its own";
    }
    const HeldApplication held;
    gallery_view::GalleryViewController& gallery = held.application().gallery();
    ASSERT_TRUE(held.application().showPastTheWelcome());
    const QString chosen
        = QDir(qEnvironmentVariable(app_test::homeVariable)).filePath(QStringLiteral("Holiday.plumo-cy"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64 * 1024, 'x'));
    file.close();
    // The copy is made at once; whatever the import makes of it, it tells this thread, held here.
    gallery.importChosenFile(chosen);
    ASSERT_FALSE(ownWorkingFolders().isEmpty());
    announceAndHoldUntilKilled();
}

TEST(WorkingFoldersKilledRun, MigratesEarlierProjects)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by WorkingFolders in a process of its own";
    }
    app::configureApplicationIdentity();
    const QString documents = platform::files::documentsFolder();
    ASSERT_TRUE(QDir().mkpath(documents));
    {
        legacy_migration::testing::LegacyStoreFixture earlier(
            QDir(documents).filePath(legacy_migration::legacyStoreFileName));
        for (std::int64_t key = 1; key <= 30; ++key) {
            earlier.insertProject(key,
                { QStringLiteral("Earlier %1").arg(key), QUuid::createUuid().toString(QUuid::WithoutBraces), {}, true,
                    { 1 } });
        }
    }
    const HeldApplication held;
    // The gallery, shown, presents the migration, which starts once the application is active and converts a
    // project a turn of this thread while it reads its copy of the earlier store.
    ASSERT_TRUE(platform::testing::showActive(held.application().window()));
    ASSERT_TRUE(app_test::waitFor([] { return !ownWorkingFolders().isEmpty(); }));
    announceAndHoldUntilKilled();
}

TEST(WorkingFoldersNextStart, Starts)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by WorkingFolders in a process of its own";
    }
    const HeldApplication held;
    EXPECT_EQ(ownWorkingFolders(), QStringList {});
}

TEST(WorkingFoldersQuitRun, ExportsAProjectAndQuitsWithTheShareSheetOpen)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by WorkingFolders in a process of its own";
    }
    const HeldApplication held;
    gallery_view::GalleryViewController& gallery = held.application().gallery();
    ASSERT_TRUE(held.application().showPastTheWelcome());
    gallery.exportProject(storeProject(gallery), nullptr, [] {});
    ASSERT_TRUE(app_test::waitFor(
        [&] { return dynamic_cast<platform::ui::ShareSheet*>(gallery.presentedViewController()) != nullptr; }));
    const QStringList working = ownWorkingFolders();
    ASSERT_EQ(working.size(), 1);
    EXPECT_FALSE(QDir(working.front()).isEmpty()) << "the package waits there for the share sheet";

    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(ownWorkingFolders(), QStringList {});
}

} // namespace
