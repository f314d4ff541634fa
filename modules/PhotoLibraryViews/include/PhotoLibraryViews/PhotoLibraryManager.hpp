#pragma once

#include <PhotoLibraryViews/PhotoLibraryAccess.hpp>

#include <platform/hashing/Hasher.hpp>
#include <platform/photos/PhotoChangeDetails.hpp>

#include <cstdint>
#include <memory>

namespace photo_library_views {

// The library-wide lists of the add-asset menu: all photos, all videos and the favourites, each fetched on first
// use and replaced by the library's changes that touch it. Used on the main thread only.
class PhotoLibraryManager {
public:
    explicit PhotoLibraryManager(PhotoLibraryAccess access);
    PhotoLibraryManager(const PhotoLibraryManager&) = delete;
    PhotoLibraryManager& operator=(const PhotoLibraryManager&) = delete;

    [[nodiscard]] platform::photos::FetchResultPtr photosFetchResult();
    [[nodiscard]] platform::photos::FetchResultPtr videosFetchResult();
    // Without a favourites album an empty list, not kept, so that the next read asks the library again.
    [[nodiscard]] platform::photos::FetchResultPtr favoritesFetchResult();

    [[nodiscard]] const PhotoLibraryAccess& access() const { return access_; }

    // Replaces each kept list the change touches with its list after the change; ignored unless authorised.
    void photoLibraryDidChange(const platform::photos::LibraryChange& change);

private:
    struct Results {
        platform::photos::FetchResultPtr photos;
        platform::photos::FetchResultPtr videos;
        platform::photos::FetchResultPtr favorites;
    };

    PhotoLibraryAccess access_;
    // Shared with the change observer, which finds it gone once the manager is.
    std::shared_ptr<Results> results_;
    platform::photos::ChangeObserverRegistration registration_;
};

// One album as a row of the collections list. Equal when the album, the very same fetch result object and the
// count are equal, so a re-fetched list or a new count makes a new row.
struct PhotoLibraryCollectionInfo {
    platform::photos::AssetCollection collection;
    platform::photos::FetchResultPtr assetsFetchResult;
    int assetCount = 0;

    friend bool operator==(const PhotoLibraryCollectionInfo& left, const PhotoLibraryCollectionInfo& right)
    {
        return left.collection == right.collection && left.assetsFetchResult == right.assetsFetchResult
            && left.assetCount == right.assetCount;
    }
    void hash(platform::hashing::Hasher& hasher) const
    {
        hasher.combineAll(collection.localIdentifier.toStdString(), reinterpret_cast<std::uintptr_t>(assetsFetchResult.get()),
            assetCount);
    }
};

} // namespace photo_library_views
