#include "FolderScan.hpp"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace platform::photos::detail {

namespace {

qint64 milliseconds(const struct statx_timestamp& time)
{
    return static_cast<qint64>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

void collectSubfolders(const QString& folder, QStringList& found)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(QFile::encodeName(folder).constData()));
    if (!directory) {
        return;
    }
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const QString path = prefix + QFile::decodeName(entry->d_name);
        bool isFolder = entry->d_type == DT_DIR;
        bool enter = isFolder;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status { };
            isFolder = ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
            if (isFolder && entry->d_type == DT_UNKNOWN) {
                struct stat own { };
                enter = ::lstat(QFile::encodeName(path).constData(), &own) == 0 && S_ISDIR(own.st_mode);
            }
        }
        if (isFolder) {
            found.push_back(path);
            if (enter) {
                collectSubfolders(path, found);
            }
        }
    }
}

} // namespace

std::optional<FileStatus> fileStatus(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct statx status { };
    if (name.isEmpty()
        || ::statx(AT_FDCWD, name.constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &status)
            != 0) {
        return std::nullopt;
    }
    const qint64 modified = milliseconds(status.stx_mtime);
    return FileStatus { S_ISREG(status.stx_mode), static_cast<qint64>(status.stx_size), modified,
        milliseconds(status.stx_ctime),
        (status.stx_mask & STATX_BTIME) != 0 ? milliseconds(status.stx_btime) : modified };
}

QStringList subfoldersOf(const QString& root)
{
    QStringList found;
    collectSubfolders(root, found);
    return found;
}

} // namespace platform::photos::detail
