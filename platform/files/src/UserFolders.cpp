#include "UserFolders.hpp"

#include <QDir>
#include <QStandardPaths>

#include <array>

namespace platform::files::detail {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isWithin(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString homeFolder()
{
    return cleanAbsolute(QDir::homePath());
}

QStringList sharedUserFolders()
{
    constexpr std::array locations { QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation,
        QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation, QStandardPaths::MusicLocation,
        QStandardPaths::DownloadLocation };
    const QString home = homeFolder();
    QStringList folders;
    for (const auto location : locations) {
        const QString path = QStandardPaths::writableLocation(location);
        if (path.isEmpty()) {
            continue;
        }
        const QString folder = cleanAbsolute(path);
        if (folder != home) {
            folders.append(folder);
        }
    }
    return folders;
}

} // namespace platform::files::detail
