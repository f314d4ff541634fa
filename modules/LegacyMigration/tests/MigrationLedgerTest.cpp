#include <LegacyMigration/MigratedProjects.hpp>
#include <LegacyMigration/MigrationLedger.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace legacy_migration {
namespace {

struct LedgerFixture {
    QTemporaryDir folder;
    platform::settings::UserDefaults defaults { folder.filePath(QStringLiteral("defaults.ini")) };
    MigrationLedger ledger { defaults };
};

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(MigrationLedger, AttemptsCountAcrossLaunches)
{
    LedgerFixture fixture;
    EXPECT_EQ(fixture.ledger.beginAttempt(), 1);
    EXPECT_EQ(fixture.ledger.beginAttempt(), 2);
    platform::settings::UserDefaults relaunched(fixture.folder.filePath(QStringLiteral("defaults.ini")));
    EXPECT_EQ(MigrationLedger(relaunched).beginAttempt(), 3);
}

// A rerun knows a stored project by its gallery entry's id, so that id must come from the earlier key alone: the
// same on every run and launch, and apart for every key.
TEST(MigratedProjects, TheEntryIdFollowsFromTheEarlierKeyAlone)
{
    const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const QStringList keys { uuid, uuid.toUpper(), QStringLiteral("record-7"), QStringLiteral("record-70") };
    QSet<QUuid> ids;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(migratedProjectId(key), migratedProjectId(QString(key)));
        EXPECT_FALSE(migratedProjectId(key).isNull());
        ids.insert(migratedProjectId(key));
    }
    EXPECT_EQ(ids.size(), keys.size());
    EXPECT_EQ(migratedProjectId(uuid), QUuid(QStringLiteral("{4d736779-08e9-568d-a7c0-971d867f21c5}")))
        << "ids stored by earlier runs still match";
}

// Two records may share a uuid (a project exported and imported again): each needs a key of its own, and the first
// keeps the uuid, which is what earlier versions stored for it.
TEST(MigratedProjects, RecordsSharingAUuidGetKeysOfTheirOwn)
{
    const QUuid twin(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    const QUuid other(QStringLiteral("{7c9e6679-7425-40de-944b-e07fc1f90ae7}"));
    const struct {
        std::int64_t record;
        std::optional<QUuid> uuid;
        QString key;
    } records[] {
        { 3, twin, QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e") },
        { 4, std::nullopt, QStringLiteral("record-4") },
        { 5, other, QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7") },
        { 6, twin, QStringLiteral("record-6") },
        { 9, twin, QStringLiteral("record-9") },
    };
    // Every run tells the same records the same keys.
    for (int run = 1; run <= 2; ++run) {
        MigratedProjectKeys keys;
        for (const auto& record : records) {
            SCOPED_TRACE(record.record);
            EXPECT_EQ(keys.keyOf(record.record, record.uuid), record.key);
        }
    }
}

TEST(MigrationLedger, CompletingRemovesOnlyTheEarlierStore)
{
    LedgerFixture fixture;
    const QString documents = fixture.folder.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/Inbox")));
    for (const char* name :
        { "ZQCyclora.sqlite", "ZQCyclora.sqlite-wal", "ZQCyclora.sqlite-shm", "holiday.mov", "Inbox/a.plumo-cy" }) {
        touch(documents + QLatin1Char('/') + QString::fromLatin1(name));
    }
    EXPECT_FALSE(fixture.ledger.isCompleted());
    EXPECT_FALSE(fixture.ledger.complete(documents));
    EXPECT_TRUE(fixture.ledger.isCompleted());
    QStringList left = QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList { "Inbox", "holiday.mov" }));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Inbox/a.plumo-cy")));
    EXPECT_FALSE(fixture.ledger.complete(documents)) << "nothing left to remove is no error";
}

// Every file under `folder`, relative to it and sorted; links are not followed.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

// Projects were lost: the earlier store goes where the user finds it, whole with its journals and the media its
// projects name by relative path, or all of it stays where it was. Only files of Documents move, whatever the
// store names.
TEST(MigrationLedger, SettingAsideMovesTheWholeStoreWithItsMediaOrNothing)
{
    const QStringList storeFiles { "ZQCyclora.sqlite", "ZQCyclora.sqlite-shm", "ZQCyclora.sqlite-wal" };
    const QStringList namedMedia { "clips/beach.mov", "masks/1/layer.png", "old.mov" };
    const std::vector<QString> names { "clips/beach.mov", "masks/1/layer.png", "old.mov", "clips/beach.mov",
        "../outside.mov", "/etc/hostname", "linked/secret.mov", "gone.mov", "clips", "", "clips/../old.mov",
        "clips/../../Documents/holiday.mov" };
    const struct {
        const char* name;
        QString taken;
        bool moved;
    } cases[] {
        { "into a new folder", {}, true },
        { "not over another store", "ZQCyclora.sqlite", false },
        { "not over another journal", "ZQCyclora.sqlite-wal", false },
        { "not over another file where a movie goes", "clips/beach.mov", false },
        { "not over another file where the last picture goes", "old.mov", false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LedgerFixture fixture;
        const QString documents = fixture.folder.filePath(QStringLiteral("Documents"));
        ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/clips")));
        ASSERT_TRUE(QDir().mkpath(documents + QStringLiteral("/masks/1")));
        const QStringList unnamed { "holiday.mov", "clips/trailer.mov" };
        for (const QString& name : storeFiles + namedMedia + unnamed) {
            touch(QDir(documents).filePath(name));
        }
        // Beside Documents, and behind a link inside it: the store's names reach them, but they are not its own.
        const QString outside = fixture.folder.filePath(QStringLiteral("outside.mov"));
        touch(outside);
        ASSERT_TRUE(QDir().mkpath(fixture.folder.filePath(QStringLiteral("elsewhere"))));
        const QString secret = fixture.folder.filePath(QStringLiteral("elsewhere/secret.mov"));
        touch(secret);
        ASSERT_TRUE(
            QFile::link(fixture.folder.filePath(QStringLiteral("elsewhere")), documents + QStringLiteral("/linked")));
        const QStringList before = filesUnder(documents);

        const QString aside = fixture.folder.filePath(QStringLiteral("data/Earlier Projects"));
        if (!test.taken.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(QDir(aside).filePath(test.taken)).path()));
            touch(QDir(aside).filePath(test.taken));
        }
        const QStringList asideBefore = filesUnder(aside);
        const QStringList foldersBefore = QDir(aside).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

        EXPECT_EQ(!fixture.ledger.setAside(documents, aside, names), test.moved);
        EXPECT_EQ(fixture.ledger.isCompleted(), test.moved);
        if (test.moved) {
            EXPECT_EQ(filesUnder(documents), (QStringList { "clips/trailer.mov", "holiday.mov" }));
            QStringList kept = storeFiles + namedMedia;
            kept.sort();
            EXPECT_EQ(filesUnder(aside), kept) << "the store's relative paths lead to its media";
        } else {
            EXPECT_EQ(filesUnder(documents), before) << "everything stays where it was";
            EXPECT_EQ(filesUnder(aside), asideBefore);
            EXPECT_EQ(QDir(aside).entryList(QDir::Dirs | QDir::NoDotAndDotDot), foldersBefore)
                << "no folder made for the move is left";
        }
        EXPECT_TRUE(QFile::exists(outside));
        EXPECT_TRUE(QFile::exists(secret));
        EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/linked")).isSymLink());
    }
}

TEST(MigrationLedger, TheSetAsideFolderIsNumberedWhenItsNameIsTaken)
{
    QTemporaryDir data;
    EXPECT_EQ(MigrationLedger::setAsideFolder(data.path()), data.filePath(QStringLiteral("Earlier Projects")));
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("Earlier Projects")));
    touch(data.filePath(QStringLiteral("Earlier Projects 2")));
    EXPECT_EQ(MigrationLedger::setAsideFolder(data.path()), data.filePath(QStringLiteral("Earlier Projects 3")));
}

} // namespace
} // namespace legacy_migration
