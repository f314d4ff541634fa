#include <LegacyMigration/MigrationLedger.hpp>

#include <QDir>

#include <array>
#include <filesystem>
#include <vector>

namespace legacy_migration {

namespace {

const QString attemptsKey = QStringLiteral("migrationAttempts");
const QString completedKey = QStringLiteral("legacyMigrationCompleted");
const QString setAsideFolderName = QStringLiteral("Earlier Projects");

std::filesystem::path pathOf(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// The store's files: the store itself, then its journals.
const std::array<QString, 3> storeFileSuffixes { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") };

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
    for (const QString& suffix : storeFileSuffixes) {
        const std::filesystem::path file = QDir(documentsFolder).filePath(legacyStoreFileName + suffix).toStdString();
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error && !first) {
            first = error;
        }
    }
    return first;
}

std::error_code MigrationLedger::setAside(const QString& documentsFolder, const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(pathOf(folder), error);
    if (error) {
        return error;
    }
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const QString& suffix : storeFileSuffixes) {
        const std::filesystem::path from = pathOf(QDir(documentsFolder).filePath(legacyStoreFileName + suffix));
        const std::filesystem::path to = pathOf(QDir(folder).filePath(legacyStoreFileName + suffix));
        const bool present = std::filesystem::exists(from, error);
        if (!error && !present) {
            continue;
        }
        // Never over a file already there: that would be another store's.
        if (!error && std::filesystem::exists(to, error)) {
            error = std::make_error_code(std::errc::file_exists);
        }
        if (!error) {
            std::filesystem::rename(from, to, error);
        }
        if (error) {
            // A store without its journal would lose what the journal holds: all of it stays in Documents.
            for (const auto& [original, kept] : moved) {
                std::error_code ignored;
                std::filesystem::rename(kept, original, ignored);
            }
            return error;
        }
        moved.emplace_back(from, to);
    }
    defaults_.setBoolean(completedKey, true);
    static_cast<void>(defaults_.synchronize());
    return {};
}

QString MigrationLedger::setAsideFolder(const QString& dataFolder)
{
    const QDir data(dataFolder);
    QString name = setAsideFolderName;
    for (int number = 2; data.exists(name); ++number) {
        name = setAsideFolderName + QStringLiteral(" %1").arg(number);
    }
    return data.filePath(name);
}

} // namespace legacy_migration
