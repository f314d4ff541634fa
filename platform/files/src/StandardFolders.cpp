#include "platform/files/StandardFolders.hpp"

#include "platform/files/FilesError.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <array>
#include <filesystem>
#include <system_error>

namespace platform::files {
namespace {

// True when `path` is `folder` or lies inside it.
bool isWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString clean(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

void checkOwned(const QString& path)
{
    const QString home = clean(QDir::homePath());
    if (isWithin(home, path)) {
        throw FilesException(
            FilesError::sharedUserFolder, QStringLiteral("\"%1\" is or contains the home folder").arg(path));
    }
    constexpr std::array shared { QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation,
        QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation, QStandardPaths::MusicLocation,
        QStandardPaths::DownloadLocation };
    for (const auto location : shared) {
        const QString sharedPath = QStandardPaths::writableLocation(location);
        if (sharedPath.isEmpty()) {
            continue;
        }
        const QString sharedFolder = clean(sharedPath);
        // A shared folder that the user's folder settings point at home itself is covered by the home check.
        if (sharedFolder == home) {
            continue;
        }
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
    const QString folder = clean(path);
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
