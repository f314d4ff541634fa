#pragma once

#include <platform/photos/PhotoFetchResult.hpp>

#include <vector>

namespace platform::photos {

enum class CollectionType { album, smartAlbum };

// The kinds of smart album. On this library only favourites, videos, screenshots, panoramas and RAW photos can
// be told apart; the others are always empty.
enum class SmartAlbumSubtype {
    none,
    favorites,
    videos,
    screenshots,
    panoramas,
    raw,
    selfPortraits,
    livePhotos,
    bursts,
    slomoVideos,
    timelapses,
    depthEffect,
    animated,
    longExposures,
};

// An album: a sub-folder of a library folder, or a smart album that filters the whole library.
struct AssetCollection {
    QString localIdentifier;
    CollectionType type = CollectionType::album;
    SmartAlbumSubtype subtype = SmartAlbumSubtype::none;
    QString localizedTitle;
    AssetPredicate predicate;

    friend bool operator==(const AssetCollection& left, const AssetCollection& right)
    {
        return left.localIdentifier == right.localIdentifier;
    }
};

// Every smart album, in the order a list shows them.
[[nodiscard]] std::vector<AssetCollection> smartAlbums();
// The album of one sub-folder (the relative path, "/"-separated); it holds the items directly inside it.
[[nodiscard]] AssetCollection folderAlbum(const QString& relativeFolder);

// Whether a file is a screenshot, a panorama or a RAW photo, as far as its name and size tell.
[[nodiscard]] bool looksLikeScreenshot(const LibraryItem& item);
[[nodiscard]] bool looksLikePanorama(const LibraryItem& item);
[[nodiscard]] bool isRawPhoto(const LibraryItem& item);

} // namespace platform::photos
