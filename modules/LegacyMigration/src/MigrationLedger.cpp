#include <LegacyMigration/MigrationLedger.hpp>

#include <QDir>

#include <filesystem>

namespace legacy_migration {

namespace {

const QString attemptsKey = QStringLiteral("migrationAttempts");
const QString completedKey = QStringLiteral("legacyMigrationCompleted");

} // namespace

std::int64_t MigrationLedger::beginAttempt()
{
    const std::int64_t attempt = defaults_.integer(attemptsKey).value_or(0) + 1;
    defaults_.setInteger(attemptsKey, attempt);
    static_cast<void>(defaults_.synchronize());
    return attempt;
}

bool MigrationLedger::isCompleted() const
{
    return defaults_.boolean(completedKey).value_or(false);
}

std::error_code MigrationLedger::complete(const QString& documentsFolder)
{
    defaults_.setBoolean(completedKey, true);
    static_cast<void>(defaults_.synchronize());
    std::error_code first;
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        const std::filesystem::path file = QDir(documentsFolder).filePath(legacyStoreFileName + suffix).toStdString();
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error && !first) {
            first = error;
        }
    }
    return first;
}

} // namespace legacy_migration
