#include <PhotoLibraryViews/PhotoLibraryManager.hpp>

#include <platform/async/MainQueue.hpp>

namespace photo_library_views {

using platform::photos::FetchResultPtr;
using platform::photos::MediaType;

PhotoLibraryManager::PhotoLibraryManager(PhotoLibraryAccess access)
    : access_(std::move(access))
    , results_(std::make_shared<Results>())
{
    // The results are read on the main thread, so the change is applied there too.
    registration_ = access_.library->registerChangeObserver(
        [this, alive = std::weak_ptr<Results>(results_)](const platform::photos::LibraryChange& change) {
            platform::async::MainQueue::async([this, alive, change] {
                if (alive.lock()) {
                    photoLibraryDidChange(change);
                }
            });
        });
}

FetchResultPtr PhotoLibraryManager::photosFetchResult()
{
    if (!results_->photos) {
        results_->photos = access_.library->fetchAssets(MediaType::image);
    }
    return results_->photos;
}

FetchResultPtr PhotoLibraryManager::videosFetchResult()
{
    if (!results_->videos) {
        results_->videos = access_.library->fetchAssets(MediaType::video);
    }
    return results_->videos;
}

FetchResultPtr PhotoLibraryManager::favoritesFetchResult()
{
    if (results_->favorites) {
        return results_->favorites;
    }
    const auto albums = access_.library->fetchAssetCollections(
        platform::photos::CollectionType::smartAlbum, platform::photos::SmartAlbumSubtype::favorites);
    if (albums.empty()) {
        return platform::photos::FetchResult::empty();
    }
    results_->favorites = access_.library->fetchAssets(albums.front());
    return results_->favorites;
}

void PhotoLibraryManager::photoLibraryDidChange(const platform::photos::LibraryChange& change)
{
    if (!access_.isAuthorized()) {
        return;
    }
    for (FetchResultPtr* kept : { &results_->photos, &results_->videos, &results_->favorites }) {
        if (*kept) {
            if (const auto details = change.detailsFor(*kept)) {
                *kept = details->fetchResultAfterChanges;
            }
        }
    }
}

} // namespace photo_library_views
