#include "MigrationRunFixture.hpp"

#include <Corvale/WorkingFolders.hpp>

#include <LegacyMigration/MigrationRun.hpp>

#include <platform/async/MainQueue.hpp>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace legacy_migration {
namespace {

using namespace testing;
using Project = LegacyStoreFixture::Project;

constexpr std::int64_t camera = 1;
constexpr std::int64_t unknownKind = 5;

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Runs the migration over the sandbox in `root` in a child process that kills itself with SIGKILL once it has saved
// `killAfterStored` projects, with `temporary` as its TMPDIR; true when it died that way.
bool killedAfterStoring(const QString& root, int killAfterStored, const QString& temporary)
{
    const QByteArray folder = root.toLocal8Bit();
    const std::string count = std::to_string(killAfterStored);
    // The child's environment, made before the fork: this one's with its own TMPDIR.
    std::vector<std::string> variables { "TMPDIR=" + temporary.toStdString() };
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, 7) != "TMPDIR=") {
            variables.emplace_back(*variable);
        }
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const char* arguments[] { LEGACY_MIGRATION_KILL_CHILD, folder.constData(), count.c_str(), nullptr };
        ::execve(LEGACY_MIGRATION_KILL_CHILD, const_cast<char* const*>(arguments), environment.data());
        ::_exit(127);
    }
    if (child < 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The entries of a folder, sorted.
QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    return entries;
}

class MigrationRunTest : public ::testing::Test {
protected:
    // What a run reported.
    struct Outcome {
        std::optional<std::vector<MigrationResult>> results;
        std::optional<QString> failure;
        std::size_t progressCalls = 0;
        std::size_t lastDone = 0;
        std::size_t lastAll = 0;
    };

    static std::shared_ptr<MigrationRun> makeRun(MigrationSandbox& on, Outcome& outcome)
    {
        MigrationRun::Observer observer;
        observer.progressed = [&outcome](std::size_t done, std::size_t all) {
            ++outcome.progressCalls;
            outcome.lastDone = done;
            outcome.lastAll = all;
        };
        observer.finished = [&outcome](const std::vector<MigrationResult>& results) { outcome.results = results; };
        observer.failed = [&outcome](const QString& description) { outcome.failure = description; };
        return std::make_shared<MigrationRun>(on.services(), std::move(observer));
    }

    static Outcome run(MigrationSandbox& on)
    {
        Outcome outcome;
        const auto migration = makeRun(on, outcome);
        migration->start();
        EXPECT_TRUE(platform::async::MainQueue::runUntil(
            [&outcome] { return outcome.results || outcome.failure; }, std::chrono::seconds(30)));
        return outcome;
    }

    Outcome run() { return run(box); }

    [[nodiscard]] static bool completed(MigrationSandbox& on) { return MigrationLedger(on.defaults).isCompleted(); }
    [[nodiscard]] bool completed() { return completed(box); }

    MigrationSandbox box;
};

TEST_F(MigrationRunTest, EmptyStoresAndStoresOfTutorialsFinishWithoutLossAndRemoveOnlyTheEarlierStore)
{
    for (const bool tutorials : { false, true }) {
        SCOPED_TRACE(tutorials ? "tutorials only" : "empty");
        MigrationSandbox on;
        on.store();
        if (tutorials) {
            on.store().insertProject(1, { QStringLiteral("Intro"), uuidText(), std::int64_t { 1 }, true, { camera } });
            on.store().insertProject(2, { QStringLiteral("Keying"), uuidText(), std::int64_t { 1 }, false, {} });
        }
        QFile other(QDir(on.documents()).filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("mine");
        other.close();

        const Outcome outcome = run(on);
        ASSERT_TRUE(outcome.results);
        EXPECT_TRUE(outcome.results->empty());
        EXPECT_EQ(outcome.lastDone, outcome.lastAll);
        EXPECT_EQ(on.sandbox.projectCount(), 0U);
        EXPECT_TRUE(completed(on));
        for (const char* suffix : { "", "-wal", "-shm" }) {
            EXPECT_FALSE(QFile::exists(on.legacyStorePath() + QString::fromLatin1(suffix))) << suffix;
        }
        EXPECT_TRUE(QFile::exists(other.fileName())) << "other items of Documents stay";
    }
}

TEST_F(MigrationRunTest, AProjectThatCannotBeReadIsLostAloneAndARerunConvertsNothingTwice)
{
    box.store().insertProject(1, { QStringLiteral("Beach"), uuidText(), std::int64_t { 0 }, true, { camera } });
    box.store().insertProject(2, { QStringLiteral("Broken"), uuidText(), {}, true, { unknownKind } });
    box.store().insertProject(3, { QStringLiteral("Intro"), uuidText(), std::int64_t { 1 }, true, { camera } });
    // Neither a uuid nor a Boolean tutorial flag: converted, and known by its record key.
    box.store().insertProject(4, { QStringLiteral("Park"), std::nullopt, QStringLiteral("yes"), true, { camera, camera } });
    box.store().insertProject(5, { QStringLiteral("Lost"), uuidText(), {}, false, {} });
    const QByteArray storeBefore = digest(box.legacyStorePath());
    const QByteArray journalBefore = digest(box.legacyStorePath() + QStringLiteral("-wal"));

    const Outcome first = run();
    ASSERT_TRUE(first.results);
    ASSERT_EQ(first.results->size(), 4U) << "the tutorial is neither converted nor counted";
    EXPECT_TRUE(first.results->at(0).succeeded());
    EXPECT_FALSE(first.results->at(1).succeeded());
    EXPECT_TRUE(first.results->at(1).failure.contains(QStringLiteral("illegalSourceType")));
    EXPECT_TRUE(first.results->at(2).succeeded());
    EXPECT_TRUE(first.results->at(3).failure.contains(QStringLiteral("compositorNotFound")));
    EXPECT_EQ(MigrationRun::lostCount(*first.results), 2U);
    EXPECT_EQ(first.progressCalls, 5U);
    EXPECT_EQ(first.lastAll, 5U);
    EXPECT_EQ(box.sandbox.projectCount(), 2U);
    EXPECT_FALSE(completed()) << "a loss keeps the earlier store until the user closes the message";
    EXPECT_EQ(digest(box.legacyStorePath()), storeBefore);
    EXPECT_EQ(digest(box.legacyStorePath() + QStringLiteral("-wal")), journalBefore);

    const Outcome rerun = run();
    ASSERT_TRUE(rerun.results);
    EXPECT_EQ(rerun.results->size(), 2U) << "only the lost projects are tried again";
    EXPECT_EQ(MigrationRun::lostCount(*rerun.results), 2U);
    EXPECT_EQ(box.sandbox.projectCount(), 2U) << "no project stored twice";

    deleteLegacyData(box.services());
    EXPECT_TRUE(completed());
    EXPECT_FALSE(QFile::exists(box.legacyStorePath()));
}

TEST_F(MigrationRunTest, AnyNumberOfLossesKeepsTheEarlierStoreUntilTheUserCloses)
{
    for (const std::int64_t losses : { 1, 2 }) {
        SCOPED_TRACE(losses);
        MigrationSandbox on;
        on.store().insertProject(1, { QStringLiteral("Beach"), uuidText(), std::int64_t { 0 }, true, { camera } });
        for (std::int64_t key = 2; key < 2 + losses; ++key) {
            on.store().insertProject(key, { QStringLiteral("Broken"), uuidText(), {}, true, { unknownKind } });
        }
        const QByteArray storeBefore = digest(on.legacyStorePath());

        const Outcome outcome = run(on);
        ASSERT_TRUE(outcome.results);
        EXPECT_EQ(MigrationRun::lostCount(*outcome.results), static_cast<std::size_t>(losses));
        EXPECT_EQ(on.sandbox.projectCount(), 1U);
        EXPECT_FALSE(completed(on));
        EXPECT_TRUE(QFile::exists(on.legacyStorePath()));
        EXPECT_EQ(digest(on.legacyStorePath()), storeBefore);
    }
}

TEST_F(MigrationRunTest, ARunEndedPartWayIsTakenUpWithoutDuplicates)
{
    for (std::int64_t key = 1; key <= 4; ++key) {
        box.store().insertProject(key, { QStringLiteral("P%1").arg(key), uuidText(), {}, true, { camera } });
    }
    {
        std::shared_ptr<MigrationRun> migration;
        MigrationRun::Observer observer;
        observer.progressed = [&migration](std::size_t done, std::size_t) {
            if (done == 2) {
                // The application quits before the next project's turn.
                platform::async::MainQueue::async([&migration] { migration.reset(); });
            }
        };
        migration = std::make_shared<MigrationRun>(box.services(), std::move(observer));
        migration->start();
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&migration] { return !migration; }, std::chrono::seconds(30)));
    }
    // The run is gone (the application quit); what it queued finds nothing to do.
    platform::async::MainQueue::drain();
    EXPECT_EQ(box.sandbox.projectCount(), 2U);

    const Outcome relaunch = run();
    ASSERT_TRUE(relaunch.results);
    EXPECT_EQ(relaunch.results->size(), 2U);
    EXPECT_EQ(MigrationRun::lostCount(*relaunch.results), 0U);
    EXPECT_EQ(box.sandbox.projectCount(), 4U);
    EXPECT_TRUE(completed());
}

// Killed right after a save, a run leaves that project stored and its copy of the earlier store in a working folder
// of the application's (which the next start removes), never in the system's temporary folder. Two records with one
// uuid (a project exported and imported again) are two projects.
TEST_F(MigrationRunTest, AProjectSavedJustBeforeTheApplicationIsKilledIsNotConvertedAgain)
{
    const struct {
        const char* name;
        int killAfterStored;
    } cases[] {
        { "the first project, known by its uuid", 1 },
        { "a project known by its record key alone", 2 },
        { "the first of two projects with one uuid", 3 },
        { "the second of two projects with one uuid", 4 },
        { "the last project", 5 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir root;
        QTemporaryDir systemTemporary;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(systemTemporary.isValid());
        {
            MigrationSandbox earlier(root.path());
            const QString twin = uuidText();
            earlier.store().insertProject(1, { QStringLiteral("Beach"), uuidText(), {}, true, { camera } });
            earlier.store().insertProject(2, { QStringLiteral("Park"), std::nullopt, {}, true, { camera } });
            earlier.store().insertProject(3, { QStringLiteral("Twin 1"), twin, {}, true, { camera } });
            earlier.store().insertProject(4, { QStringLiteral("Twin 2"), twin, {}, true, { camera } });
            earlier.store().insertProject(5, { QStringLiteral("Pier"), uuidText(), {}, true, { camera } });
        }
        ASSERT_TRUE(killedAfterStoring(root.path(), test.killAfterStored, systemTemporary.path()));
        EXPECT_EQ(entriesOf(systemTemporary.path()), QStringList {}) << "nothing in the system's temporary folder";

        MigrationSandbox relaunched(root.path());
        const QStringList working = entriesOf(relaunched.temporaryFolder());
        ASSERT_EQ(working.size(), 1);
        EXPECT_TRUE(working.front().startsWith(QStringLiteral("earlier-store-")));
        corvale::removeWorkingFolders(relaunched.temporaryFolder());
        EXPECT_EQ(entriesOf(relaunched.temporaryFolder()), QStringList {}) << "a start's clean-up takes the copy";
        EXPECT_EQ(relaunched.sandbox.projectCount(), static_cast<std::size_t>(test.killAfterStored))
            << "what the killed run saved stays";
        const Outcome rerun = run(relaunched);
        ASSERT_TRUE(rerun.results);
        EXPECT_EQ(MigrationRun::lostCount(*rerun.results), 0U);
        QStringList titles;
        for (const model::GalleryDocument& document :
            relaunched.sandbox.store().galleryDocuments(relaunched.sandbox.store().mainStoreIdentifier())) {
            titles << document.title.value_or(QString());
        }
        titles.sort();
        EXPECT_EQ(titles, (QStringList { "Beach", "Park", "Pier", "Twin 1", "Twin 2" }))
            << "each project converted once";
        EXPECT_TRUE(completed(relaunched));
        EXPECT_EQ(entriesOf(relaunched.temporaryFolder()), QStringList {}) << "a finished run leaves no copy";
    }
}

// A picture, a tag or a number past its column's bound costs that value; the project is converted without it.
TEST_F(MigrationRunTest, AValuePastItsBoundCostsTheValueNotTheProject)
{
    constexpr std::int64_t pastAnyLengthBound = 65 * 1024 * 1024;
    for (std::int64_t key = 1; key <= 4; ++key) {
        box.store().insertProject(key, { QStringLiteral("P%1").arg(key), uuidText(), {}, true, { camera } });
    }
    box.store().execute(
        QStringLiteral("UPDATE ZCOMPOSITORDOCUMENT SET ZTHUMBNAILIMAGEDATA = zeroblob(%1) WHERE Z_PK = 1")
            .arg(pastAnyLengthBound));
    box.store().insert(QStringLiteral("ZTAG"), 1, { { "ZDOCUMENT", std::int64_t { 2 } } });
    box.store().execute(
        QStringLiteral("UPDATE ZTAG SET ZTAG = printf('%.*c', %1, 'x') WHERE Z_PK = 1").arg(pastAnyLengthBound));
    box.store().insert(
        QStringLiteral("ZTAG"), 2, { { "ZDOCUMENT", std::int64_t { 2 } }, { "ZTAG", QStringLiteral("kept") } });
    box.store().execute(QStringLiteral("UPDATE ZSOURCE SET ZINITSCALE = printf('%.*c', 2000, '7') WHERE Z_PK = 3000"));

    const Outcome outcome = run();
    ASSERT_TRUE(outcome.results);
    EXPECT_EQ(MigrationRun::lostCount(*outcome.results), 0U);
    EXPECT_EQ(box.sandbox.projectCount(), 4U);
    for (const model::GalleryDocument& document :
        box.sandbox.store().galleryDocuments(box.sandbox.store().mainStoreIdentifier())) {
        if (document.title == QStringLiteral("P2")) {
            EXPECT_EQ(document.tags, QStringLiteral("kept")) << "the other tag stays";
        }
    }
    EXPECT_TRUE(completed());
}

TEST_F(MigrationRunTest, RunsThatCannotStartReportWhyAndLeaveDocumentsAlone)
{
    enum class Fault { inactive, noDocuments, otherLayout, notAStore };
    const struct {
        Fault fault;
        const char* description;
    } cases[] {
        { Fault::inactive, "applicationNotActive" },
        { Fault::noDocuments, "nilContainerURL" },
        { Fault::otherLayout, "nilLegacyContext" },
        { Fault::notAStore, "nilLegacyContext" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.description);
        MigrationSandbox fresh;
        fresh.defaults.setReal(QStringLiteral("ImageDurationInSeconds"), 7.5);
        fresh.active = test.fault != Fault::inactive;
        fresh.withDocuments = test.fault != Fault::noDocuments;
        if (test.fault == Fault::notAStore) {
            QFile file(fresh.legacyStorePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a shopping list, not a store");
        } else {
            fresh.store().insertProject(1, { QStringLiteral("Beach"), uuidText(), {}, true, { camera } });
            if (test.fault == Fault::otherLayout) {
                fresh.store().execute(QStringLiteral("ALTER TABLE ZSOURCE DROP COLUMN ZUUID"));
            }
        }
        const Outcome outcome = run(fresh);
        ASSERT_TRUE(outcome.failure);
        EXPECT_TRUE(outcome.failure->contains(QString::fromLatin1(test.description))) << outcome.failure->toStdString();
        EXPECT_EQ(fresh.settings.defaultDuration(model::ComposableElementType::imageElement), 10)
            << "the image duration is taken over first";
        EXPECT_TRUE(QFile::exists(fresh.legacyStorePath()));
        EXPECT_FALSE(MigrationLedger(fresh.defaults).isCompleted());
        EXPECT_EQ(fresh.sandbox.projectCount(), 0U);
    }
}

} // namespace
} // namespace legacy_migration
