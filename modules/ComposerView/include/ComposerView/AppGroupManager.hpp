#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace composer_view {

// Where the folder shared with the drawing product is, and where the desktop keeps file thumbnails.
struct AppGroupLocation {
    // None when no shared folder is set up.
    std::optional<QString> folder;
    // The freedesktop thumbnail cache ("~/.cache/thumbnails").
    QString thumbnailCacheFolder;

    // The user-defaults key of the shared folder's path.
    static constexpr const char* folderSettingKey = "appGroupFolder";
    // The setting when it names a folder, otherwise "AppGroup" in the application's data folder.
    [[nodiscard]] static AppGroupLocation standard();
};

// The folder the application shares with the drawing product, where that product leaves documents: whether it
// held any file when the manager was made, its files newest first, and a 256 x 256 thumbnail for each.
class AppGroupManager : public std::enable_shared_from_this<AppGroupManager> {
public:
    static constexpr int thumbnailSide = 256;

    // None without a placeholder picture ("img_fennic" by default).
    [[nodiscard]] static std::shared_ptr<AppGroupManager> make(
        AppGroupLocation location = AppGroupLocation::standard(), std::optional<QImage> placeholder = std::nullopt);

    // True unless the folder held a file (top level, not hidden) when the manager was made.
    [[nodiscard]] bool isEmpty() const { return _isEmpty; }
    // The files of the last reload, newest first. Main thread.
    [[nodiscard]] const std::vector<QString>& urls() const { return _urls; }
    [[nodiscard]] const QImage& dummyImage() const { return _dummyImage; }
    // The thumbnail kept for the file, if one was read already. Any thread.
    [[nodiscard]] std::optional<QImage> cachedThumbnail(const QString& path) const;
    // The file's thumbnail as a cell shows it: kept from an earlier call, or read now from the desktop's
    // thumbnail that the last reload found for it (or the placeholder) and kept. Any thread.
    [[nodiscard]] QImage thumbnailForDisplay(const QString& path);

    // Lists the folder again and replaces the list on the main queue (at once when called there). Newest first by
    // birth time, else modification time; undated files last; equal dates by name. Nothing changes when the folder
    // cannot be listed. Thumbnails are found and read when first shown, so a reload costs little more than
    // listing the folder; it forgets the kept pictures of files that changed, and all of them when the desktop's
    // thumbnail cache changed.
    void reloadURLs();
    // Reloads on a background queue, unless the manager is gone by then, and then calls the completion there;
    // the new list is in place on the main queue before anything the completion queues there.
    static void loadURLs(const std::weak_ptr<AppGroupManager>& manager, std::function<void()> completion);
    // The desktop's thumbnail of the file stretched to 256 x 256, or the placeholder. Any thread.
    [[nodiscard]] QImage thumbnail(const QString& path) const;

    // The files of a folder listing in the order the manager keeps them.
    struct Entry {
        QString path;
        std::optional<qint64> date; // milliseconds since the epoch
        qint64 modifiedSeconds = 0;
    };
    // Where a file's desktop thumbnails are, and what they must say to belong to the file as it is.
    struct ThumbnailSource {
        QByteArray uri;
        qint64 modifiedSeconds = 0;
        std::vector<QString> candidates; // largest first
    };
    static void sortNewestFirst(std::vector<Entry>& entries);

    AppGroupManager(AppGroupLocation location, QImage placeholder);

    // The modification times (nanoseconds) of the desktop cache's size folders; none where one is missing.
    using FolderStamps = std::array<std::optional<qint64>, 4>;

private:

    [[nodiscard]] std::optional<std::vector<Entry>> listFiles() const;
    [[nodiscard]] FolderStamps thumbnailFolderStamps() const;
    // None when the file cannot be looked at or there is no thumbnail cache.
    [[nodiscard]] std::optional<ThumbnailSource> thumbnailSource(const QString& path) const;
    [[nodiscard]] QImage stretchedThumbnail(const std::optional<QImage>& large) const;

    AppGroupLocation location_;
    const QImage _dummyImage;
    bool _isEmpty = true;
    std::vector<QString> _urls;
    mutable std::mutex cacheMutex_;
    std::unordered_map<QString, QImage> _thumbnailCache;
    // The sources of the kept pictures.
    std::unordered_map<QString, ThumbnailSource> thumbnailSources_;
    FolderStamps thumbnailFolderStamps_;
};

} // namespace composer_view
