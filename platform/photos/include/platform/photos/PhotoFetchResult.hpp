#pragma once

#include <platform/photos/PhotoLibrary.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::photos {

// One item of a library listing with what collections and change reports look at.
struct LibraryItem {
    PhotoAsset asset;
    // The item's folder relative to its library folder; empty at the top of it.
    QString album;
    bool favorite = false;
    qint64 size = 0;
    qint64 modified = 0;

    // Whether the item differs from an earlier listing of the same identifier.
    [[nodiscard]] bool changedSince(const LibraryItem& earlier) const
    {
        return asset.path != earlier.asset.path || size != earlier.size || modified != earlier.modified
            || favorite != earlier.favorite || asset.creationDate != earlier.asset.creationDate;
    }
};

using AssetPredicate = std::function<bool(const LibraryItem&)>;

// An ordered, unchanging snapshot of the items a query selects, newest first by creation date (identifier
// breaks ties so that the order is stable). Shared by pointer: a new listing is a new object, so two results are
// "the same" exactly when they are the same object.
class FetchResult {
public:
    FetchResult(AssetPredicate predicate, const std::vector<LibraryItem>& items);

    [[nodiscard]] static std::shared_ptr<const FetchResult> empty();

    [[nodiscard]] int count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool isEmpty() const { return items_.empty(); }
    [[nodiscard]] const PhotoAsset& at(int index) const { return items_.at(static_cast<std::size_t>(index)).asset; }
    [[nodiscard]] const LibraryItem& itemAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<LibraryItem>& items() const { return items_; }
    [[nodiscard]] std::optional<int> indexOf(const QString& localIdentifier) const;
    // The same query over another listing.
    [[nodiscard]] std::shared_ptr<const FetchResult> refetched(const std::vector<LibraryItem>& items) const;

private:
    AssetPredicate predicate_;
    std::vector<LibraryItem> items_;
};

using FetchResultPtr = std::shared_ptr<const FetchResult>;

} // namespace platform::photos
