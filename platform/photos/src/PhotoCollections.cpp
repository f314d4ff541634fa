#include <platform/photos/PhotoCollections.hpp>

#include <QFileInfo>
#include <QStringTokenizer>

#include <algorithm>

namespace platform::photos {

namespace {

const QStringList rawSuffixes { QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("cr3"),
    QStringLiteral("nef"), QStringLiteral("arw"), QStringLiteral("raf"), QStringLiteral("orf"),
    QStringLiteral("rw2") };

// A panorama is at least twice as wide as it is high.
constexpr int panoramaAspect = 2;

AssetCollection smartAlbum(const char* identifier, SmartAlbumSubtype subtype, const char* title,
    AssetPredicate predicate)
{
    return { QStringLiteral("smart/") + QLatin1String(identifier), CollectionType::smartAlbum, subtype,
        QString::fromLatin1(title), std::move(predicate) };
}

bool never(const LibraryItem&) { return false; }

} // namespace

bool looksLikeScreenshot(const LibraryItem& item)
{
    if (item.asset.mediaType != MediaType::image) {
        return false;
    }
    // Views over the path, not copies: every rebuild of the albums list asks this of every item.
    const QStringView path(item.asset.path);
    const QStringView name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.contains(QLatin1String("screenshot"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("screen shot"), Qt::CaseInsensitive)) {
        return true;
    }
    for (const QStringView folder : QStringTokenizer(item.album, QLatin1Char('/'))) {
        if (folder.compare(QLatin1String("Screenshots"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool looksLikePanorama(const LibraryItem& item)
{
    const QSize size = item.asset.pixelSize;
    return item.asset.mediaType == MediaType::image && size.height() > 0
        && size.width() >= panoramaAspect * size.height();
}

bool isRawPhoto(const LibraryItem& item)
{
    const QStringView path(item.asset.path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0) {
        return false;
    }
    const QStringView suffix = path.mid(dot + 1);
    return std::any_of(rawSuffixes.begin(), rawSuffixes.end(),
        [suffix](const QString& raw) {
            return suffix.size() == raw.size() && suffix.compare(raw, Qt::CaseInsensitive) == 0;
        });
}

std::vector<AssetCollection> smartAlbums()
{
    return {
        smartAlbum("favorites", SmartAlbumSubtype::favorites, "Favorites",
            [](const LibraryItem& item) { return item.favorite; }),
        smartAlbum("videos", SmartAlbumSubtype::videos, "Videos",
            [](const LibraryItem& item) { return item.asset.mediaType == MediaType::video; }),
        smartAlbum("screenshots", SmartAlbumSubtype::screenshots, "Screenshots", looksLikeScreenshot),
        smartAlbum("panoramas", SmartAlbumSubtype::panoramas, "Panoramas", looksLikePanorama),
        smartAlbum("raw", SmartAlbumSubtype::raw, "RAW", isRawPhoto),
        smartAlbum("selfies", SmartAlbumSubtype::selfPortraits, "Selfies", never),
        smartAlbum("live", SmartAlbumSubtype::livePhotos, "Live Photos", never),
        smartAlbum("bursts", SmartAlbumSubtype::bursts, "Bursts", never),
        smartAlbum("slomo", SmartAlbumSubtype::slomoVideos, "Slo-mo", never),
        smartAlbum("timelapses", SmartAlbumSubtype::timelapses, "Time-lapse", never),
        smartAlbum("portrait", SmartAlbumSubtype::depthEffect, "Portrait", never),
        smartAlbum("animated", SmartAlbumSubtype::animated, "Animated", never),
        smartAlbum("longexposure", SmartAlbumSubtype::longExposures, "Long Exposure", never),
    };
}

AssetCollection folderAlbum(const QString& relativeFolder)
{
    return { QStringLiteral("album/") + relativeFolder, CollectionType::album, SmartAlbumSubtype::none,
        relativeFolder.section(QLatin1Char('/'), -1),
        [relativeFolder](const LibraryItem& item) { return item.album == relativeFolder; } };
}

} // namespace platform::photos
