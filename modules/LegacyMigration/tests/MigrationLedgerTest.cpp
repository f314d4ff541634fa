#include <LegacyMigration/MigrationLedger.hpp>

#include <QDir>
#include <QFile>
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

TEST(MigrationLedger, StoredProjectsAreKnownOnARerun)
{
    LedgerFixture fixture;
    EXPECT_FALSE(fixture.ledger.isMigrated(QStringLiteral("A")));
    fixture.ledger.recordMigrated(QStringLiteral("A"));
    fixture.ledger.recordMigrated(QStringLiteral("A"));
    fixture.ledger.recordMigrated(QStringLiteral("pk:7"));
    platform::settings::UserDefaults relaunched(fixture.folder.filePath(QStringLiteral("defaults.ini")));
    EXPECT_EQ(relaunched.stringArray(QStringLiteral("migratedLegacyProjects")), (QStringList { "A", "pk:7" }));
    EXPECT_TRUE(MigrationLedger(relaunched).isMigrated(QStringLiteral("pk:7")));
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
