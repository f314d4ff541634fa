#include <LegacyMigration/MigratedProjects.hpp>
#include <LegacyMigration/MigrationLedger.hpp>

#include <QDir>
#include <QFile>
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

} // namespace
} // namespace legacy_migration
