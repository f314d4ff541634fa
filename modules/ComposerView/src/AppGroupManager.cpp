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
#include <unordered_set>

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

// The names in a folder as they are stored, without looking at the entries themselves.
std::unordered_set<QByteArray> namesIn(const QString& folder)
{
    std::unordered_set<QByteArray> names;
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(QFile::encodeName(folder).constData()));
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] != '.') {
            names.emplace(entry->d_name);
        }
    }
    return names;
}

// The sizes of the desktop's thumbnail cache, largest first.
constexpr std::array<const char*, 4> thumbnailSizes { "xx-large", "x-large", "large", "normal" };

// A file's URI as thumbnailers write it, and the name of its thumbnails.
QByteArray fileUri(const QString& path)
{
    return QUrl::fromLocalFile(QDir::isAbsolutePath(path) ? path : QFileInfo(path).absoluteFilePath()).toEncoded();
}

// The URI of a file in a folder from the folder's URI (ending in "/"): the name encoded as QUrl encodes a path, so
// that it equals fileUri() of the whole path without parsing it again.
QByteArray fileUriIn(const QByteArray& folderUri, const QString& name)
{
    return folderUri + QUrl::toPercentEncoding(name, QByteArrayLiteral("!$&'()*+,;=:@[]"));
}

QByteArray folderUri(const QString& folder)
{
    QByteArray uri = fileUri(folder);
    if (!uri.endsWith('/')) {
        uri += '/';
    }
    return uri;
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

void AppGroupManager::reloadURLs()
{
    std::optional<std::vector<Entry>> entries = listFiles();
    if (!entries) {
        return;
    }
    // Each size folder of the desktop's cache is listed once; a file's thumbnails are then found by name, and
    // read only when a cell shows them.
    std::array<std::unordered_set<QByteArray>, thumbnailSizes.size()> present;
    std::array<QString, thumbnailSizes.size()> prefixes;
    for (std::size_t size = 0; size < thumbnailSizes.size() && !location_.thumbnailCacheFolder.isEmpty(); ++size) {
        prefixes[size] = QDir(location_.thumbnailCacheFolder).filePath(QLatin1String(thumbnailSizes[size])) + '/';
        present[size] = namesIn(prefixes[size]);
    }
    std::vector<QString> urls;
    urls.reserve(entries->size());
    const QString folderPrefix = location_.folder->endsWith(QLatin1Char('/')) ? *location_.folder
                                                                              : *location_.folder + QLatin1Char('/');
    const QByteArray uriPrefix = folderUri(*location_.folder);
    {
        const std::lock_guard lock(cacheMutex_);
        for (Entry& entry : *entries) {
            auto known = thumbnailSources_.find(entry.path);
            const bool unchanged = known != thumbnailSources_.end() && known->second.modifiedSeconds == entry.modifiedSeconds;
            ThumbnailSource source;
            source.modifiedSeconds = entry.modifiedSeconds;
            // The URI and the thumbnails' name of a file seen before are known already.
            source.uri = unchanged ? known->second.uri : fileUriIn(uriPrefix, entry.path.mid(folderPrefix.size()));
            source.name = unchanged ? known->second.name : thumbnailName(source.uri);
            for (std::size_t size = 0; size < thumbnailSizes.size(); ++size) {
                if (present[size].contains(source.name)) {
                    source.candidates.push_back(prefixes[size] + QLatin1StringView(source.name));
                }
            }
            // A file that changed since its thumbnail was read shows the new one.
            if (!unchanged || known->second.candidates != source.candidates) {
                _thumbnailCache.erase(entry.path);
            }
            if (known == thumbnailSources_.end()) {
                thumbnailSources_.emplace(entry.path, std::move(source));
            } else {
                known->second = std::move(source);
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

QImage AppGroupManager::thumbnail(const QString& path) const
{
    struct stat status { };
    if (location_.thumbnailCacheFolder.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return _dummyImage;
    }
    ThumbnailSource source { fileUri(path), static_cast<qint64>(status.st_mtime), {}, {} };
    for (const char* size : thumbnailSizes) {
        const QString candidate = QDir(location_.thumbnailCacheFolder)
                                      .filePath(QLatin1String(size) + QLatin1Char('/')
                                          + QLatin1StringView(thumbnailName(source.uri)));
        if (QFileInfo::exists(candidate)) {
            source.candidates.push_back(candidate);
        }
    }
    return stretchedThumbnail(readDesktopThumbnail(source));
}

QImage AppGroupManager::thumbnailForDisplay(const QString& path)
{
    std::optional<ThumbnailSource> source;
    {
        const std::lock_guard lock(cacheMutex_);
        if (const auto cached = _thumbnailCache.find(path); cached != _thumbnailCache.end()) {
            return cached->second;
        }
        if (const auto known = thumbnailSources_.find(path); known != thumbnailSources_.end()) {
            source = known->second;
        }
    }
    QImage image = source ? stretchedThumbnail(readDesktopThumbnail(*source)) : thumbnail(path);
    const std::lock_guard lock(cacheMutex_);
    _thumbnailCache.insert_or_assign(path, image);
    return image;
}

} // namespace composer_view
