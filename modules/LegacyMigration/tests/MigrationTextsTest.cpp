#include <LegacyMigration/MigrationError.hpp>
#include <LegacyMigration/MigrationTexts.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace legacy_migration {
namespace {

TEST(MigrationTexts, ImageDurationsTakeTheNextChoiceUpToHalfAMinute)
{
    const struct {
        std::optional<double> stored;
        std::int64_t expected;
    } cases[] {
        { std::nullopt, 1 },
        { -3, 1 },
        { 1, 1 },
        { 1.01, 2 },
        { 5, 5 },
        { 7.5, 10 },
        { 12, 15 },
        { 30, 30 },
        { 30.5, 0 },
        { 45, 0 },
        { std::numeric_limits<double>::infinity(), 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(migratedImageDuration(c.stored), c.expected) << c.stored.value_or(-1);
    }
}

TEST(MigrationTexts, RemovedProjectsMessageCountsInWordsForOneAndSaysWhereTheEarlierStoreIs)
{
    const QString folder = QStringLiteral("/home/ada/.local/share/plumo3/plumo3/Earlier Projects");
    const struct {
        std::int64_t count;
        const char* lost;
    } cases[] {
        { 1, "one of your projects has" },
        { 2, "2 of your projects have" },
        { 3, "3 of your projects have" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(removedProjectsMessage(c.count, folder),
            QStringLiteral(
                "There was a problem, and %1 been removed.\n\nYour earlier projects are kept as they were in "
                "%2\n\nWe apologize for the inconvenience.")
                .arg(QString::fromLatin1(c.lost), folder));
    }
}

TEST(MigrationTexts, MigrationErrorCodesFollowTheCases)
{
    EXPECT_EQ(static_cast<int>(MigrationError::applicationNotActive), 0);
    EXPECT_EQ(static_cast<int>(MigrationError::nilObjectId), 5);
    EXPECT_EQ(describe(MigrationError::nilContainerURL), "MigrationError.nilContainerURL");
}

} // namespace
} // namespace legacy_migration
