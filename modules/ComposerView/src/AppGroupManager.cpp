#include <ComposerView/AppGroupManager.hpp>

#include "PngTextChunks.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace composer_view {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

struct FileStatus {
    bool isRegular = false;
    bool isDirectory = false;
    qint64 modifiedSeconds = 0;
    std::optional<qint64> date;
};

qint64 milliseconds(const struct statx_timestamp& time)
{
    return static_cast<qint64>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

std::optional<FileStatus> fileStatus(const QByteArray& path)
{
    struct statx status { };
    if (::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        return std::nullopt;
    }
    FileStatus file;
    file.isRegular = S_ISREG(status.stx_mode);
    file.isDirectory = S_ISDIR(status.stx_mode);
    file.modifiedSeconds = static_cast<qint64>(status.stx_mtime.tv_sec);
    if ((status.stx_mask & STATX_BTIME) != 0 && status.stx_btime.tv_sec != 0) {
        file.date = milliseconds(status.stx_btime);
    } else if ((status.stx_mask & STATX_MTIME) != 0) {
        file.date = milliseconds(status.stx_mtime);
    }
    return file;
}

// The top-level files of a folder, hidden entries left out; `each` answers false to stop. False when the folder
// cannot be read.
template <typename Each> bool forEachFile(const QString& folder, Each&& each)
{
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(QFile::encodeName(folder).constData()));
    if (!directory) {
        return false;
    }
    const QByteArray prefix = QFile::encodeName(folder.endsWith(QLatin1Char('/')) ? folder : folder + '/');
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        if (entry->d_type == DT_DIR) {
            continue;
        }
        const QByteArray path = prefix + entry->d_name;
        const std::optional<FileStatus> status = fileStatus(path);
        if (!status || status->isDirectory) {
            continue;
        }
        if (!each(path, *status)) {
            break;
        }
    }
    return true;
}

// The sizes of the desktop's thumbnail cache, largest first.
constexpr std::array<const char*, 4> thumbnailSizes { "xx-large", "x-large", "large", "normal" };
static_assert(std::tuple_size_v<AppGroupManager::FolderStamps> == thumbnailSizes.size());

// A file's URI as thumbnailers write it, and the name of its thumbnails.
QByteArray fileUri(const QString& path)
{
    return QUrl::fromLocalFile(QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath()).toEncoded();
}

QByteArray thumbnailName(const QByteArray& uri)
{
    return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + QByteArrayLiteral(".png");
}

// The first candidate that was made from the file as it is now (its URI and modification time inside), decoded.
std::optional<QImage> readDesktopThumbnail(const AppGroupManager::ThumbnailSource& source)
{
    for (const QString& candidate : source.candidates) {
        const std::map<QByteArray, QByteArray> text = detail::pngTextChunks(candidate);
        const auto storedUri = text.find("Thumb::URI");
        const auto storedTime = text.find("Thumb::MTime");
        if (storedUri == text.end() || storedUri->second != source.uri || storedTime == text.end()
            || storedTime->second.toLongLong() != source.modifiedSeconds) {
            continue;
        }
        QImageReader reader(candidate, "png");
        reader.setAllocationLimit(64);
        QImage image = reader.read();
        if (!image.isNull()) {
            return image;
        }
    }
    return std::nullopt;
}

} // namespace

AppGroupLocation AppGroupLocation::standard()
{
    AppGroupLocation location;
    const std::optional<QString> setting
        = platform::settings::UserDefaults::standard().string(QString::fromLatin1(folderSettingKey));
    if (setting && QFileInfo(*setting).isDir()) {
        location.folder = *setting;
    } else {
        try {
            location.folder = QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("AppGroup"));
        } catch (const std::exception&) {
            // No data folder: no shared folder either.
        }
    }
    location.thumbnailCacheFolder
        = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath(QStringLiteral("thumbnails"));
    return location;
}

std::shared_ptr<AppGroupManager> AppGroupManager::make(AppGroupLocation location, std::optional<QImage> placeholder)
{
    QImage dummy = placeholder ? *placeholder : platform::ui::namedImage(QStringLiteral("img_fennic"));
    if (dummy.isNull()) {
        return nullptr;
    }
    return std::make_shared<AppGroupManager>(std::move(location), std::move(dummy));
}

AppGroupManager::AppGroupManager(AppGroupLocation location, QImage placeholder)
    : location_(std::move(location))
    , _dummyImage(std::move(placeholder))
{
    if (location_.folder) {
        forEachFile(*location_.folder, [this](const QByteArray&, const FileStatus&) {
            _isEmpty = false;
            return false;
        });
    }
}

std::optional<QImage> AppGroupManager::cachedThumbnail(const QString& path) const
{
    const std::lock_guard lock(cacheMutex_);
    const auto found = _thumbnailCache.find(path);
    return found == _thumbnailCache.end() ? std::nullopt : std::optional<QImage>(found->second);
}

void AppGroupManager::sortNewestFirst(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.date.has_value() != b.date.has_value()) {
            return a.date.has_value();
        }
        if (a.date && *a.date != *b.date) {
            return *a.date > *b.date;
        }
        return a.path < b.path;
    });
}

std::optional<std::vector<AppGroupManager::Entry>> AppGroupManager::listFiles() const
{
    if (!location_.folder) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    const bool listed = forEachFile(*location_.folder, [&entries](const QByteArray& path, const FileStatus& status) {
        entries.push_back({ QFile::decodeName(path), status.date, status.modifiedSeconds });
        return true;
    });
    if (!listed) {
        return std::nullopt;
    }
    sortNewestFirst(entries);
    return entries;
}

AppGroupManager::FolderStamps AppGroupManager::thumbnailFolderStamps() const
{
    FolderStamps stamps;
    for (std::size_t size = 0; size < thumbnailSizes.size() && !location_.thumbnailCacheFolder.isEmpty(); ++size) {
        const QByteArray folder = QFile::encodeName(
            QDir(location_.thumbnailCacheFolder).filePath(QLatin1String(thumbnailSizes[size])));
        struct statx status { };
        if (::statx(AT_FDCWD, folder.constData(), AT_STATX_SYNC_AS_STAT, STATX_MTIME, &status) == 0) {
            stamps[size] = static_cast<qint64>(status.stx_mtime.tv_sec) * 1000000000 + status.stx_mtime.tv_nsec;
        }
    }
    return stamps;
}

void AppGroupManager::reloadURLs()
{
    std::optional<std::vector<Entry>> entries = listFiles();
    if (!entries) {
        return;
    }
    // Thumbnails are found and read when a cell first shows them; a reload only forgets the pictures that no
    // longer fit: all of them when the desktop's cache gained or lost files, else those of files that changed.
    const FolderStamps stamps = thumbnailFolderStamps();
    std::vector<QString> urls;
    urls.reserve(entries->size());
    {
        const std::lock_guard lock(cacheMutex_);
        if (stamps != thumbnailFolderStamps_) {
            thumbnailFolderStamps_ = stamps;
            _thumbnailCache.clear();
            thumbnailSources_.clear();
        }
        for (Entry& entry : *entries) {
            if (!thumbnailSources_.empty()) {
                const auto known = thumbnailSources_.find(entry.path);
                if (known != thumbnailSources_.end() && known->second.modifiedSeconds != entry.modifiedSeconds) {
                    _thumbnailCache.erase(entry.path);
                    thumbnailSources_.erase(known);
                }
            }
            urls.push_back(std::move(entry.path));
        }
    }
    // The list belongs to the main thread, where the grid reads it.
    if (platform::async::MainQueue::isCurrent()) {
        _urls = std::move(urls);
        return;
    }
    platform::async::MainQueue::async(
        [weak = weak_from_this(), urls = std::move(urls)]() mutable {
            if (const auto manager = weak.lock()) {
                manager->_urls = std::move(urls);
            }
        });
}

void AppGroupManager::loadURLs(const std::weak_ptr<AppGroupManager>& manager, std::function<void()> completion)
{
    platform::async::globalQueue().async([manager, completion = std::move(completion)] {
        if (const auto alive = manager.lock()) {
            alive->reloadURLs();
        }
        if (completion) {
            completion();
        }
    });
}

QImage AppGroupManager::stretchedThumbnail(const std::optional<QImage>& large) const
{
    if (!large) {
        return _dummyImage;
    }
    QImage square(thumbnailSide, thumbnailSide, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, thumbnailSide, thumbnailSide), *large);
    painter.end();
    return square;
}

std::optional<AppGroupManager::ThumbnailSource> AppGroupManager::thumbnailSource(const QString& path) const
{
    struct stat status { };
    if (location_.thumbnailCacheFolder.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    ThumbnailSource source { fileUri(path), static_cast<qint64>(status.st_mtime), {} };
    const QString name = QString::fromLatin1(thumbnailName(source.uri));
    for (const char* size : thumbnailSizes) {
        const QString candidate = QDir(location_.thumbnailCacheFolder).filePath(QLatin1String(size) + QLatin1Char('/') + name);
        if (QFileInfo::exists(candidate)) {
            source.candidates.push_back(candidate);
        }
    }
    return source;
}

QImage AppGroupManager::thumbnail(const QString& path) const
{
    const std::optional<ThumbnailSource> source = thumbnailSource(path);
    return stretchedThumbnail(source ? readDesktopThumbnail(*source) : std::nullopt);
}

QImage AppGroupManager::thumbnailForDisplay(const QString& path)
{
    {
        const std::lock_guard lock(cacheMutex_);
        if (const auto cached = _thumbnailCache.find(path); cached != _thumbnailCache.end()) {
            return cached->second;
        }
    }
    const std::optional<ThumbnailSource> source = thumbnailSource(path);
    QImage image = stretchedThumbnail(source ? readDesktopThumbnail(*source) : std::nullopt);
    const std::lock_guard lock(cacheMutex_);
    _thumbnailCache.insert_or_assign(path, image);
    if (source) {
        thumbnailSources_.insert_or_assign(path, *source);
    }
    return image;
}

} // namespace composer_view
