#pragma once

#include <PropLibraryView/PropLibraryProtocols.hpp>

#include <AssetInfo/AssetParameter.hpp>

#include <platform/async/Promise.hpp>
#include <platform/cloud/Database.hpp>

#include <QStringList>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace prop_library_view {

// What the prop library works on.
struct PropLibraryEnvironment {
    std::shared_ptr<platform::cloud::Database> database;
    // The caches folder; none when there is none.
    std::function<std::optional<QString>()> cachesFolder;
    // Where payload files are copied for the editor, which deletes them once read; none when there is none.
    std::function<std::optional<QString>()> temporaryFolder;
    // Where the diagnostic lines go (the debug log, which release builds do not write).
    std::function<void(const QString&)> debugLine;

    // The application's prop library (PropLibraryStore.hpp) and caches folder.
    [[nodiscard]] static PropLibraryEnvironment standard();
};

// The catalogue of ready-made props in the cloud store: lists every prop once ("Thumbnail" records by
// "sortDate"), narrows the list to the props filed under the typed tags (records "/<tag>/" with their "props"),
// keeps the thumbnails of shown cells in the "PropThumbnails" cache folder, and fetches a chosen prop's payload
// ("LegacyData" by "propId == %@"). All state belongs to the main thread; store answers hop back to it.
class CloudKitPropLibraryManager : public std::enable_shared_from_this<CloudKitPropLibraryManager> {
public:
    static constexpr int thumbnailBatchSize = 12;
    static inline const QString thumbnailsFolderName = QStringLiteral("PropThumbnails");

    // The application's one manager, made (and listing) on first use.
    [[nodiscard]] static CloudKitPropLibraryManager& shared();
    // A manager that starts listing at once.
    [[nodiscard]] static std::shared_ptr<CloudKitPropLibraryManager> make(PropLibraryEnvironment environment);

    explicit CloudKitPropLibraryManager(PropLibraryEnvironment environment);

    [[nodiscard]] const std::optional<QString>& searchString() const { return searchString_; }
    // Every assignment, of an equal text too, updates the tags.
    void setSearchString(std::optional<QString> searchString);
    void setDelegate(std::weak_ptr<PropLibraryManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] const QStringList& propIds() const { return propIds_; }
    [[nodiscard]] int propCount() const { return static_cast<int>(propIds_.size()); }
    [[nodiscard]] const QStringList& allPropIds() const { return allPropIds_; }
    [[nodiscard]] const QStringList& searchTags() const { return searchTags_; }
    [[nodiscard]] const std::optional<QUuid>& searchID() const { return searchID_; }
    [[nodiscard]] bool isFetchingThumbnails() const { return isFetchingThumbnails_; }
    [[nodiscard]] const QStringList& thumbnailsToFetch() const { return thumbnailsToFetch_; }

    // The cached thumbnail once decoded (off the main thread, at the cell's size), or once downloaded, unless the
    // cell is gone or shows another prop by then.
    void requestThumbnail(int index, PropLibraryThumbnailImageConsumer& consumer);
    // [propId (the legacy id), propData] of the prop at the index. A payload file is handed over as a copy in the
    // temporary folder: the store keeps its own.
    [[nodiscard]] platform::async::Promise<std::vector<asset_info::AssetParameter>> propAssetParameters(int index);

    // The tags of a search text: its pieces between spaces and tabs, case kept.
    [[nodiscard]] static QStringList tagsOf(const QString& searchString);
    // A "LegacyData" record as asset parameters. Throws CKPropLibraryManagerException.
    [[nodiscard]] static std::vector<asset_info::AssetParameter> assetParameters(const platform::cloud::Record& record);
    // The cache folder under the caches folder; with `create`, made when missing. None when it cannot be had.
    [[nodiscard]] std::optional<QString> thumbnailsFolder(bool create) const;

private:
    struct CellWrapper {
        std::weak_ptr<const void> lifetime;
        PropLibraryThumbnailImageConsumer* cell = nullptr;
    };

    void queryAllProps(std::optional<platform::cloud::QueryCursor> cursor);
    void pageArrived(QStringList page, std::optional<platform::cloud::QueryCursor> cursor);
    void updateSearchTags();
    void searchByTags();
    // Queues the download of a thumbnail, unless the list changed meanwhile.
    void queueThumbnail(const CellWrapper& cell, const QString& propId, int index);
    // Decodes a thumbnail file off the main thread and gives it to the cell if it still shows the prop; calls
    // `unreadable` on the main thread when the file does not read.
    void showThumbnail(
        const CellWrapper& cell, const QString& propId, const QString& file, std::function<void()> unreadable);
    void updateThumbnailsToFetch();
    void fetchThumbnails();
    void continueFetchingThumbnails();
    void deliverThumbnail(const QString& propId, const QString& file);
    void clearThumbnailBookkeeping();
    void debug(const QString& line) const;
    [[nodiscard]] std::shared_ptr<PropLibraryManagerDelegate> delegate() const { return delegate_.lock(); }

    PropLibraryEnvironment environment_;
    QStringList searchTags_;
    std::optional<QUuid> searchID_;
    QStringList propIds_;
    QStringList allPropIds_;
    std::map<QString, CellWrapper> propIdToCellMap_;
    std::set<int> requestedIndexSet_;
    std::set<int> fetchedIndexSet_;
    QStringList thumbnailsToFetch_;
    bool isFetchingThumbnails_ = false;
    std::weak_ptr<PropLibraryManagerDelegate> delegate_;
    std::optional<QString> searchString_;
};

} // namespace prop_library_view
