#include "platform/files/FileRemoval.hpp"

#include "UserFolders.hpp"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>

namespace platform::files {

namespace {

// Removing the root, the home folder or a shared user folder (or a folder holding one) would wipe the user's
// own files; no path the application builds should ever name one.
bool wouldRemoveUserFolders(const QString& path)
{
    if (detail::isWithin(detail::homeFolder(), path)) {
        return true;
    }
    const QStringList shared = detail::sharedUserFolders();
    return std::any_of(
        shared.begin(), shared.end(), [&](const QString& folder) { return detail::isWithin(folder, path); });
}

// "." and ".." would be resolved by the file system through any symbolic links on the way, so the folder
// checked here might not be the one removed.
bool hasDotComponents(const QString& path)
{
    const QStringList components = path.split(QLatin1Char('/'));
    return components.contains(QLatin1String(".")) || components.contains(QLatin1String(".."));
}

} // namespace

std::error_code removeItemIfExists(const QString& path)
{
    // A relative path would be taken from whatever the working folder happens to be.
    if (path.isEmpty() || QDir::isRelativePath(path) || hasDotComponents(path)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    if (wouldRemoveUserFolders(detail::cleanAbsolute(path))) {
        return std::make_error_code(std::errc::operation_not_permitted);
    }
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link counts as something to remove.
    const auto status = std::filesystem::symlink_status(target, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {};
    }
    if (error) {
        return error;
    }
    std::filesystem::remove_all(target, error);
    return error;
}

} // namespace platform::files
