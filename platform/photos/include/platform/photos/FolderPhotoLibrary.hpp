#pragma once

#include <platform/photos/PhotoChangeDetails.hpp>
#include <platform/photos/PhotoCollections.hpp>
#include <platform/photos/PhotoLibrary.hpp>
#include <platform/photos/PhotoLibraryIndex.hpp>

#include <QHash>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform::photos {

namespace detail {
class FolderWatcher;
struct ChangeObservers;
struct FileStatus;
} // namespace detail

// Keeps a change observer registered while it exists.
using ChangeObserverRegistration = std::shared_ptr<void>;

// A library over folders of image and movie files (the user's Pictures and Videos folders by default). An item's
// identifier is a digest of its path relative to its folder; the index file keeps, for each identifier, the path,
// size and modification time, so that a file renamed or moved within the folders is found again by those. There
// are no cloud identifiers on a desktop.
class FolderPhotoLibrary final : public PhotoLibrary {
public:
    FolderPhotoLibrary(QStringList folders, QString indexPath);
    ~FolderPhotoLibrary() override;
    FolderPhotoLibrary(const FolderPhotoLibrary&) = delete;
    FolderPhotoLibrary& operator=(const FolderPhotoLibrary&) = delete;

    // The user's Pictures and Videos folders; the index in the application's data folder.
    [[nodiscard]] static std::shared_ptr<FolderPhotoLibrary> standard();

    // Every image and movie of the folders, indexed on the way.
    [[nodiscard]] std::vector<PhotoAsset> assets();
    // Every item with its album, favourite mark ("favorite" among the file's "user.xdg.tags"), size and time.
    [[nodiscard]] std::vector<LibraryItem> items();

    // The items of one media type (every item without one), newest first.
    [[nodiscard]] FetchResultPtr fetchAssets(std::optional<MediaType> mediaType);
    [[nodiscard]] FetchResultPtr fetchAssets(const AssetCollection& collection);
    // Albums are the sub-folders of the library folders, empty ones included; smart albums filter the whole
    // library. A subtype picks the smart albums of that kind. A library without any existing folder has neither.
    [[nodiscard]] std::vector<AssetCollection> fetchAssetCollections(
        CollectionType type, std::optional<SmartAlbumSubtype> subtype = std::nullopt);

    // The observer hears of every change of the folders (files added, removed, renamed or rewritten) with the
    // listing after it, on the thread that registered the first observer, which must run an event loop.
    [[nodiscard]] ChangeObserverRegistration registerChangeObserver(std::function<void(const LibraryChange&)> observer);
    // Lists the folders again and reports the listing to every observer.
    void reportChanges();

    [[nodiscard]] std::optional<PhotoAsset> fetchAsset(const QString& localIdentifier) override;
    [[nodiscard]] std::optional<QImage> requestImage(const PhotoAsset& asset, const ImageRequest& request) override;
    [[nodiscard]] std::optional<ImageData> requestImageData(const PhotoAsset& asset, bool networkAccessAllowed) override;
    [[nodiscard]] std::optional<QString> requestVideoFile(const PhotoAsset& asset, bool networkAccessAllowed) override;
    [[nodiscard]] bool supportsCloudIdentifiers() const override { return false; }
    [[nodiscard]] std::optional<QString> cloudIdentifier(const QString& localIdentifier) override;
    [[nodiscard]] std::optional<QString> localIdentifier(const QString& cloudIdentifier) override;

private:
    using Entry = detail::IndexEntry;

    // A media file a scan found, with its identifier and what one look at it told.
    struct SeenFile;

    void loadIndex();
    void saveIndex() const;
    // Indexes every file of the folders; files renamed since keep their identifiers.
    // `seen`, when given, receives every media file found.
    void rescan(std::vector<SeenFile>* seen = nullptr);
    [[nodiscard]] std::optional<PhotoAsset> assetAt(const QString& identifier, const QString& path) const;
    [[nodiscard]] PhotoAsset assetAt(
        const QString& identifier, const QString& path, const detail::FileStatus& status) const;
    [[nodiscard]] QString identifierFor(const QString& path) const;
    [[nodiscard]] QString albumOf(const QString& path) const;
    [[nodiscard]] QStringList subfolders() const;

    QStringList folders_;
    QString indexPath_;
    std::mutex mutex_;
    detail::PhotoIndex index_;
    // What was read of a file, by path, with the size and times it was read at; guarded by mutex_.
    struct KnownFile {
        qint64 size = 0;
        qint64 modified = 0;
        qint64 changed = 0;
        QSize pixelSize;
        bool favorite = false;
        QDateTime created;
    };
    [[nodiscard]] const KnownFile& knownFile(const QString& path, const detail::FileStatus& status) const;
    mutable QHash<QString, KnownFile> knownFiles_;
    std::shared_ptr<detail::ChangeObservers> observers_;
    std::unique_ptr<detail::FolderWatcher> watcher_;
};

} // namespace platform::photos
