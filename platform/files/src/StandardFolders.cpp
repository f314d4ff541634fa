#include "platform/files/StandardFolders.hpp"

#include "platform/files/FilesError.hpp"

#include "UserFolders.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace platform::files {
namespace {

using detail::isWithin;

void checkOwned(const QString& path)
{
    if (isWithin(detail::homeFolder(), path)) {
        throw FilesException(
            FilesError::sharedUserFolder, QStringLiteral("\"%1\" is or contains the home folder").arg(path));
    }
    for (const QString& sharedFolder : detail::sharedUserFolders()) {
        if (isWithin(path, sharedFolder) || isWithin(sharedFolder, path)) {
            throw FilesException(FilesError::sharedUserFolder,
                QStringLiteral("\"%1\" overlaps the user's folder \"%2\"").arg(path, sharedFolder));
        }
    }
}

QString ownedLocation(QStandardPaths::StandardLocation location)
{
    if (QCoreApplication::applicationName().isEmpty()) {
        // Without the name the location would be the shared data or cache folder itself.
        throw FilesException(FilesError::applicationNameMissing, QStringLiteral("the application has no name"));
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        throw FilesException(FilesError::locationUnavailable, QStringLiteral("no standard location available"));
    }
    const QString folder = detail::cleanAbsolute(path);
    checkOwned(folder);
    return folder;
}

} // namespace

void createFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error) {
        throw FilesException(FilesError::createFailed,
            QStringLiteral("could not create \"%1\": %2").arg(path, QString::fromStdString(error.message())));
    }
}

QString applicationSupportFolder()
{
    return ownedLocation(QStandardPaths::AppDataLocation);
}

QString cachesFolder()
{
    const QString folder = ownedLocation(QStandardPaths::CacheLocation);
    createFolder(folder);
    return folder;
}

QString documentsFolder()
{
    return applicationSupportFolder() + QStringLiteral("/Documents");
}

QString temporaryFolder()
{
    const QString folder = cachesFolder() + QStringLiteral("/tmp");
    createFolder(folder);
    return folder;
}

} // namespace platform::files
