#include <LegacyMigration/MigrationLedger.hpp>

#include "FileMoves.hpp"

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QDir>
#include <QtGlobal>

#include <algorithm>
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

// Whether `path` lies inside `folder` once every link on the way is followed.
bool liesWithin(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path realFolder = std::filesystem::canonical(folder, error);
    const std::filesystem::path realPath = error ? std::filesystem::path() : std::filesystem::canonical(path, error);
    if (error) {
        return false;
    }
    const auto [end, unused] = std::mismatch(realFolder.begin(), realFolder.end(), realPath.begin(), realPath.end());
    return end == realFolder.end();
}

// The named files that are files of Documents, relative to it, each once. The names come from the store as it
// was written, so each is checked: a name that climbs out, or runs through a link that leads out, is passed over,
// and so is a link, which would point elsewhere from its new place.
std::vector<std::filesystem::path> filesWithin(
    const std::filesystem::path& documents, const std::vector<QString>& names)
{
    std::vector<std::filesystem::path> files;
    for (const QString& name : names) {
        QString joined;
        try {
            joined = platform::files::checkedJoin(
                QString::fromStdString(documents.string()), name, platform::files::NameKind::relativePath);
        } catch (const platform::files::FilesException& error) {
            qWarning("the earlier store names a file outside Documents, which stays where it is: %s", error.what());
            continue;
        }
        const std::filesystem::path path = pathOf(joined);
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))
            || !liesWithin(documents, path.parent_path())) {
            continue;
        }
        const std::filesystem::path relative = path.lexically_relative(documents);
        if (std::find(files.begin(), files.end(), relative) == files.end()) {
            files.push_back(relative);
        }
    }
    return files;
}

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

std::error_code MigrationLedger::setAside(
    const QString& documentsFolder, const QString& folder, const std::vector<QString>& namedFiles)
{
    const std::filesystem::path documents = pathOf(QDir::cleanPath(documentsFolder));
    const std::filesystem::path aside = pathOf(folder);
    std::vector<std::filesystem::path> files;
    for (const QString& suffix : storeFileSuffixes) {
        files.push_back(pathOf(legacyStoreFileName + suffix));
    }
    for (const std::filesystem::path& named : filesWithin(documents, namedFiles)) {
        if (std::find(files.begin(), files.end(), named) == files.end()) {
            files.push_back(named);
        }
    }
    // A store apart from its journal or its media would lose what they hold: all of it moves, or none.
    detail::FileMoves moves;
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        if (!std::filesystem::exists(documents / file, error) && !error) {
            continue;
        }
        if (!error) {
            error = moves.move(documents / file, aside / file);
        }
        if (error) {
            return error;
        }
    }
    moves.commit();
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
