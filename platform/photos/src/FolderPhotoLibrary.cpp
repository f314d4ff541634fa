#include <platform/photos/FolderPhotoLibrary.hpp>

#include "FolderScan.hpp"
#include "FolderWatcher.hpp"

#include <platform/files/ExtendedAttributes.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/media/AssetProbe.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace platform::photos {

namespace {

const QStringList imageSuffixes { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
    QStringLiteral("heic"), QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"),
    QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"), QStringLiteral("arw"),
    QStringLiteral("raf"), QStringLiteral("orf"), QStringLiteral("rw2") };
const QStringList videoSuffixes { QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"),
    QStringLiteral("mkv"), QStringLiteral("webm") };

// Looked at for every file of every listing: a view of the suffix, no copies.
MediaType mediaTypeOf(const QString& path)
{
    const QStringView name(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0) {
        return MediaType::unknown;
    }
    const QStringView suffix = name.mid(dot + 1);
    const auto matches = [suffix](const QString& known) {
        return suffix.size() == known.size() && suffix.compare(known, Qt::CaseInsensitive) == 0;
    };
    if (std::any_of(imageSuffixes.begin(), imageSuffixes.end(), matches)) {
        return MediaType::image;
    }
    if (std::any_of(videoSuffixes.begin(), videoSuffixes.end(), matches)) {
        return MediaType::video;
    }
    return MediaType::unknown;
}

QDateTime utcTime(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// Desktop file managers keep a file's tags as a comma-separated list in this attribute.
bool isTaggedFavorite(const QString& path)
{
    try {
        const std::optional<QByteArray> tags
            = files::extendedAttribute(path, QStringLiteral("user.xdg.tags"));
        return tags && tags->split(',').contains(QByteArrayLiteral("favorite"));
    } catch (const std::exception&) {
        // A file system without attributes has no favourites.
        return false;
    }
}

} // namespace

FolderPhotoLibrary::FolderPhotoLibrary(QStringList folders, QString indexPath)
    : folders_(std::move(folders))
    , indexPath_(std::move(indexPath))
    , observers_(std::make_shared<detail::ChangeObservers>())
{
    loadIndex();
}

FolderPhotoLibrary::~FolderPhotoLibrary() = default;

std::shared_ptr<FolderPhotoLibrary> FolderPhotoLibrary::standard()
{
    QStringList folders;
    for (const auto location : { QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation }) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders.push_back(folder);
        }
    }
    QString index;
    try {
        index = QDir(files::applicationSupportFolder()).filePath(QStringLiteral("PhotoLibraryIndex.json"));
    } catch (const std::exception&) {
        // Without an application folder the index lives for this run only.
    }
    return std::make_shared<FolderPhotoLibrary>(std::move(folders), std::move(index));
}

QString FolderPhotoLibrary::identifierFor(const QString& path) const
{
    for (int folder = 0; folder < folders_.size(); ++folder) {
        const QString relative = QDir(folders_[folder]).relativeFilePath(path);
        if (!relative.startsWith(QLatin1String(".."))) {
            const QByteArray key = QByteArray::number(folder) + '/' + relative.toUtf8();
            return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
        }
    }
    return {};
}

void FolderPhotoLibrary::loadIndex()
{
    QFile file(indexPath_);
    if (indexPath_.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    index_ = detail::decodePhotoIndex(file.readAll());
}

void FolderPhotoLibrary::saveIndex() const
{
    if (indexPath_.isEmpty()) {
        return;
    }
    QDir().mkpath(QFileInfo(indexPath_).absolutePath());
    QSaveFile file(indexPath_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(detail::encodePhotoIndex(index_));
        file.commit();
    }
}

struct FolderPhotoLibrary::SeenFile {
    QString identifier;
    QString path;
    MediaType type = MediaType::unknown;
    detail::FileStatus status;
};

void FolderPhotoLibrary::rescan(std::vector<SeenFile>* seen)
{
    bool changed = false;
    QHash<QString, QString> identifierByPath;
    identifierByPath.reserve(static_cast<qsizetype>(index_.size()));
    for (const auto& [identifier, entry] : index_) {
        identifierByPath.insert(entry.path, identifier);
    }
    // Entries whose files went missing, by size and time, looked up once per scan: a new file that matches one
    // was renamed and keeps its identifier.
    std::optional<std::multimap<std::pair<qint64, qint64>, QString>> missing;
    for (const QString& folder : folders_) {
        QDirIterator files(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const MediaType type = mediaTypeOf(path);
            if (type == MediaType::unknown) {
                continue;
            }
            const std::optional<detail::FileStatus> status = detail::fileStatus(path);
            if (!status || !status->isFile) {
                continue;
            }
            if (const auto known = identifierByPath.constFind(path); known != identifierByPath.constEnd()) {
                if (seen != nullptr) {
                    seen->push_back({ *known, path, type, *status });
                }
                continue;
            }
            if (!missing) {
                missing.emplace();
                for (const auto& [identifier, entry] : index_) {
                    if (!QFileInfo::exists(entry.path)) {
                        missing->emplace(std::pair { entry.size, entry.modified }, identifier);
                    }
                }
            }
            const Entry found { path, status->size, status->modified };
            QString identifier;
            const auto renamed = missing->find({ found.size, found.modified });
            if (renamed != missing->end()) {
                identifier = renamed->second;
                index_[identifier].path = found.path;
                missing->erase(renamed);
            } else {
                identifier = identifierFor(found.path);
                index_[identifier] = found;
            }
            identifierByPath.insert(found.path, identifier);
            if (seen != nullptr) {
                seen->push_back({ identifier, path, type, *status });
            }
            changed = true;
        }
    }
    if (changed) {
        saveIndex();
    }
}

std::optional<PhotoAsset> FolderPhotoLibrary::assetAt(const QString& identifier, const QString& path) const
{
    const std::optional<detail::FileStatus> status = detail::fileStatus(path);
    if (!status || !status->isFile) {
        return std::nullopt;
    }
    return assetAt(identifier, path, *status);
}

PhotoAsset FolderPhotoLibrary::assetAt(
    const QString& identifier, const QString& path, const detail::FileStatus& status) const
{
    const KnownFile& known = knownFile(path, status);
    return PhotoAsset { identifier, mediaTypeOf(path), known.pixelSize, known.created, path };
}

const FolderPhotoLibrary::KnownFile& FolderPhotoLibrary::knownFile(
    const QString& path, const detail::FileStatus& status) const
{
    // Reading a size opens the file and tags live in its attributes; an unchanged file keeps what was read.
    const auto known = knownFiles_.find(path);
    if (known != knownFiles_.end() && known->size == status.size && known->modified == status.modified
        && known->changed == status.changed) {
        return *known;
    }
    KnownFile file { status.size, status.modified, status.changed, {}, isTaggedFavorite(path),
        utcTime(status.created) };
    const MediaType type = mediaTypeOf(path);
    if (type == MediaType::image) {
        file.pixelSize = QImageReader(path).size();
    } else if (type == MediaType::video) {
        try {
            file.pixelSize = media::probeAsset(path.toStdString()).naturalSize;
        } catch (const std::exception&) {
            // A movie that cannot be read has no size; requests for it fail later.
        }
    }
    return *knownFiles_.insert(path, file);
}

std::vector<PhotoAsset> FolderPhotoLibrary::assets()
{
    const std::lock_guard lock(mutex_);
    rescan();
    std::vector<PhotoAsset> found;
    for (const auto& [identifier, entry] : index_) {
        if (auto asset = assetAt(identifier, entry.path)) {
            found.push_back(std::move(*asset));
        }
    }
    return found;
}

QString FolderPhotoLibrary::albumOf(const QString& path) const
{
    const QString folder = QFileInfo(path).absolutePath();
    for (const QString& root : folders_) {
        const QString relative = QDir(root).relativeFilePath(folder);
        if (!relative.startsWith(QLatin1String(".."))) {
            return relative == QLatin1String(".") ? QString() : relative;
        }
    }
    return {};
}

QStringList FolderPhotoLibrary::subfolders() const
{
    QStringList found;
    for (const QString& root : folders_) {
        found += detail::subfoldersOf(root);
    }
    return found;
}

std::vector<LibraryItem> FolderPhotoLibrary::items()
{
    const std::lock_guard lock(mutex_);
    // The scan's own look at each file serves the listing too.
    std::vector<SeenFile> seen;
    rescan(&seen);
    std::vector<LibraryItem> found;
    found.reserve(seen.size());
    // Files of one folder share its album.
    QHash<QStringView, QString> albumByFolder;
    for (const SeenFile& file : seen) {
        const QStringView folder = QStringView(file.path).left(file.path.lastIndexOf(QLatin1Char('/')));
        auto album = albumByFolder.find(folder);
        if (album == albumByFolder.end()) {
            album = albumByFolder.insert(folder, albumOf(file.path));
        }
        const KnownFile& known = knownFile(file.path, file.status);
        found.push_back(LibraryItem {
            PhotoAsset { file.identifier, file.type, known.pixelSize, known.created, file.path },
            *album, known.favorite, file.status.size, file.status.modified });
    }
    return found;
}

FetchResultPtr FolderPhotoLibrary::fetchAssets(std::optional<MediaType> mediaType)
{
    AssetPredicate predicate;
    if (mediaType) {
        predicate = [type = *mediaType](const LibraryItem& item) { return item.asset.mediaType == type; };
    }
    return std::make_shared<const FetchResult>(std::move(predicate), items());
}

FetchResultPtr FolderPhotoLibrary::fetchAssets(const AssetCollection& collection)
{
    return std::make_shared<const FetchResult>(collection.predicate, items());
}

std::vector<AssetCollection> FolderPhotoLibrary::fetchAssetCollections(
    CollectionType type, std::optional<SmartAlbumSubtype> subtype)
{
    std::vector<AssetCollection> collections;
    if (type == CollectionType::smartAlbum) {
        // A library none of whose folders exists has no albums at all.
        if (std::none_of(folders_.begin(), folders_.end(), [](const QString& folder) { return QDir(folder).exists(); })) {
            return collections;
        }
        for (AssetCollection& album : smartAlbums()) {
            if (!subtype || album.subtype == *subtype) {
                collections.push_back(std::move(album));
            }
        }
        return collections;
    }
    QStringList relative;
    for (const QString& folder : subfolders()) {
        const QString album = albumOf(QDir(folder).filePath(QStringLiteral("x")));
        if (!relative.contains(album)) {
            relative.push_back(album);
        }
    }
    relative.sort(Qt::CaseInsensitive);
    for (const QString& album : relative) {
        collections.push_back(folderAlbum(album));
    }
    return collections;
}

ChangeObserverRegistration FolderPhotoLibrary::registerChangeObserver(
    std::function<void(const LibraryChange&)> observer)
{
    int key = 0;
    {
        const std::lock_guard lock(observers_->mutex);
        key = observers_->nextKey++;
        observers_->byKey.emplace(key, std::move(observer));
    }
    if (!watcher_) {
        watcher_ = std::make_unique<detail::FolderWatcher>([this] { reportChanges(); });
        QStringList watched = folders_;
        watched += subfolders();
        watcher_->watch(watched);
    }
    return ChangeObserverRegistration(nullptr,
        [observers = std::weak_ptr<detail::ChangeObservers>(observers_), key](void*) {
            if (const auto alive = observers.lock()) {
                const std::lock_guard lock(alive->mutex);
                alive->byKey.erase(key);
            }
        });
}

void FolderPhotoLibrary::reportChanges()
{
    if (watcher_) {
        QStringList watched = folders_;
        watched += subfolders();
        watcher_->watch(watched);
    }
    observers_->notify(LibraryChange(items()));
}

std::optional<PhotoAsset> FolderPhotoLibrary::fetchAsset(const QString& localIdentifier)
{
    const std::lock_guard lock(mutex_);
    auto entry = index_.find(localIdentifier);
    if (entry == index_.end() || !QFileInfo(entry->second.path).isFile()) {
        rescan();
        entry = index_.find(localIdentifier);
    }
    if (entry == index_.end()) {
        return std::nullopt;
    }
    return assetAt(entry->first, entry->second.path);
}

std::optional<QImage> FolderPhotoLibrary::requestImage(const PhotoAsset& asset, const ImageRequest& request)
{
    if (asset.mediaType != MediaType::image) {
        return std::nullopt;
    }
    QImageReader reader(asset.path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return scaledToCover(image, request.targetSize);
}

std::optional<ImageData> FolderPhotoLibrary::requestImageData(const PhotoAsset& asset, bool)
{
    if (asset.mediaType != MediaType::image) {
        return std::nullopt;
    }
    QFile file(asset.path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    ImageData data { file.readAll(), {} };
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(asset.path, data.bytes);
    if (!type.isDefault()) {
        data.mimeType = type.name();
    }
    return data;
}

std::optional<QString> FolderPhotoLibrary::requestVideoFile(const PhotoAsset& asset, bool)
{
    if (asset.mediaType != MediaType::video || !QFileInfo(asset.path).isFile()) {
        return std::nullopt;
    }
    return asset.path;
}

std::optional<QString> FolderPhotoLibrary::cloudIdentifier(const QString&)
{
    return std::nullopt;
}

std::optional<QString> FolderPhotoLibrary::localIdentifier(const QString&)
{
    return std::nullopt;
}

} // namespace platform::photos
