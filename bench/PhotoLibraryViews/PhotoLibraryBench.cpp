// The photo browser's two heavy paths, each beside the plain work it stands on, in one run:
// - thumbnails for a page of 2,000 camera-sized JPEGs from the grid's caching image manager, beside decoding
//   the same files scaled with QImageReader alone on as many threads;
// - the collections list rebuilt over 20 albums of 200 items, beside listing and stat-ing those folders alone.
#include <PhotoLibraryViews/PhotoCollectionsTableViewController.hpp>

#include <platform/photos/CachingImageManager.hpp>
#include <platform/photos/FolderPhotoLibrary.hpp>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using namespace platform::photos;

constexpr int pageItems = 2000;
constexpr QSize thumbnail(180, 180);

// 2,000 JPEGs of 1920 x 1080 with some detail, made once per run.
struct CameraFolder {
    QTemporaryDir folder;
    std::vector<PhotoAsset> assets;

    CameraFolder()
    {
        QImage image(1920, 1080, QImage::Format_RGB32);
        for (int index = 0; index < pageItems; ++index) {
            image.fill(QColor::fromHsv(index % 360, 120, 200));
            QPainter painter(&image);
            for (int stripe = 0; stripe < 12; ++stripe) {
                painter.fillRect(stripe * 160, (index * 37 + stripe * 90) % 1080, 120, 200, QColor::fromHsv((index + stripe * 30) % 360, 200, 120));
            }
            painter.end();
            const QString path = folder.filePath(QStringLiteral("photo-%1.jpg").arg(index));
            image.save(path, "JPEG", 85);
            assets.push_back(PhotoAsset { QString::number(index), MediaType::image, image.size(), {}, path });
        }
    }
};

CameraFolder& cameraFolder()
{
    static CameraFolder folder;
    return folder;
}

void BM_GridThumbnails(benchmark::State& state)
{
    const auto& assets = cameraFolder().assets;
    for (auto _ : state) {
        CachingImageManager manager;
        std::mutex mutex;
        std::condition_variable done;
        int remaining = pageItems;
        for (const PhotoAsset& asset : assets) {
            manager.requestImage(asset, thumbnail, ContentMode::aspectFill, {},
                [&](std::optional<QImage> image, const RequestResultInfo&) {
                    benchmark::DoNotOptimize(image);
                    const std::lock_guard lock(mutex);
                    if (--remaining == 0) {
                        done.notify_all();
                    }
                });
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return remaining == 0; });
    }
    state.SetItemsProcessed(state.iterations() * pageItems);
}

void BM_ScaledDecodeAlone(benchmark::State& state)
{
    const auto& assets = cameraFolder().assets;
    for (auto _ : state) {
        QThreadPool pool;
        for (const PhotoAsset& asset : assets) {
            pool.start([path = asset.path] {
                QImageReader reader(path);
                const QSize size = reader.size();
                reader.setScaledSize(size.scaled(thumbnail, Qt::KeepAspectRatioByExpanding));
                QImage image = reader.read();
                benchmark::DoNotOptimize(image);
            });
        }
        pool.waitForDone();
    }
    state.SetItemsProcessed(state.iterations() * pageItems);
}

// 20 albums of 200 small pictures.
struct AlbumFolders {
    QTemporaryDir pictures;
    QTemporaryDir data;

    AlbumFolders()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString first = pictures.filePath(QStringLiteral("first.jpg"));
        image.save(first, "JPEG");
        for (int album = 0; album < 20; ++album) {
            const QString folder = QStringLiteral("Album %1").arg(album);
            QDir(pictures.path()).mkpath(folder);
            for (int item = 0; item < 200; ++item) {
                QFile::copy(first, QDir(pictures.filePath(folder)).filePath(QStringLiteral("%1.jpg").arg(item)));
            }
        }
        QFile::remove(first);
    }
};

AlbumFolders& albumFolders()
{
    static AlbumFolders folders;
    return folders;
}

void BM_CollectionsRebuild(benchmark::State& state)
{
    AlbumFolders& folders = albumFolders();
    FolderPhotoLibrary library({ folders.pictures.path() }, folders.data.filePath(QStringLiteral("index.json")));
    benchmark::DoNotOptimize(library.items());
    for (auto _ : state) {
        auto snapshot = photo_library_views::PhotoCollectionsTableViewController::makeSnapshot(library);
        benchmark::DoNotOptimize(snapshot);
    }
}

// The library's own listing, which the rebuild starts with.
void BM_LibraryListing(benchmark::State& state)
{
    AlbumFolders& folders = albumFolders();
    FolderPhotoLibrary library({ folders.pictures.path() }, folders.data.filePath(QStringLiteral("index.json")));
    benchmark::DoNotOptimize(library.items());
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.items());
    }
}

void BM_ListAndStatAlone(benchmark::State& state)
{
    AlbumFolders& folders = albumFolders();
    for (auto _ : state) {
        qint64 total = 0;
        QDirIterator files(folders.pictures.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo info(files.next());
            total += info.size() + info.lastModified().toMSecsSinceEpoch();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_GridThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ScaledDecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CollectionsRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryListing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListAndStatAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
