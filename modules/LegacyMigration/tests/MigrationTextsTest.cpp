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

// The message names what could not be converted and where it is kept, and never says it was removed.
TEST(MigrationTexts, TheLossMessageNamesTheLostProjectsAndWhereTheyAreKept)
{
    const QString folder = QStringLiteral("/home/ada/.local/share/plumo3/plumo3/Earlier Projects");
    const QString longTitle = QStringLiteral("A summer at the lake with the whole family and the dog");
    const struct {
        std::vector<std::optional<QString>> titles;
        const char* lost;
    } cases[] {
        { { QStringLiteral("Beach") }, "one of your projects could not be converted: \u201cBeach\u201d.\n\nIt is" },
        { { std::nullopt }, "one of your projects could not be converted: a project without a title.\n\nIt is" },
        { { QStringLiteral("  ") }, "one of your projects could not be converted: a project without a title." },
        { { QStringLiteral("Beach"), std::nullopt },
            "2 of your projects could not be converted: \u201cBeach\u201d and a project without a title.\n\nThey are" },
        { { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
            "3 of your projects could not be converted: \u201cA\u201d, \u201cB\u201d and \u201cC\u201d." },
        { { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E") },
            "5 of your projects could not be converted: \u201cA\u201d, \u201cB\u201d, \u201cC\u201d and 2 more." },
        { { longTitle }, "converted: \u201cA summer at the lake with the whole fam\u2026\u201d." },
        { { QStringLiteral("100% of %1") }, "converted: \u201c100% of %1\u201d." },
    };
    for (const auto& c : cases) {
        const QString message = lostProjectsMessage(c.titles, folder);
        SCOPED_TRACE(message.toStdString());
        EXPECT_TRUE(message.startsWith(QStringLiteral("There was a problem, and ")));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.lost)));
        EXPECT_TRUE(message.contains(
            QStringLiteral("with your other earlier projects and the pictures and movies they use, in ") + folder
            + QStringLiteral("\n\nWe apologize for the inconvenience.")));
        EXPECT_FALSE(message.contains(QStringLiteral("removed")));
    }
    EXPECT_EQ(setAsideFailureMessage(folder, QStringLiteral("/home/ada/Documents")),
        QStringLiteral(
            "Your earlier projects could not be moved to %1\n\nThey stay as they were, with the pictures and "
            "movies they use, in /home/ada/Documents\n\nThe next start tries again.")
            .arg(folder));
}

TEST(MigrationTexts, MigrationErrorCodesFollowTheCases)
{
    EXPECT_EQ(static_cast<int>(MigrationError::applicationNotActive), 0);
    EXPECT_EQ(static_cast<int>(MigrationError::nilObjectId), 5);
    EXPECT_EQ(describe(MigrationError::nilContainerURL), "MigrationError.nilContainerURL");
}

} // namespace
} // namespace legacy_migration
