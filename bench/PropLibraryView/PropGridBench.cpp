// The prop grid scrolled from top to bottom, a screenful at a time, each painted once all its thumbnails are shown,
// over 2,000 props whose thumbnails are all in the cache, beside reading those 2,000 files with QImageReader alone,
// in one run. Thumbnails are decoded off the main thread: "CPU" is the main thread's time.
#include <PropLibraryView/CloudKitPropLibraryManager.hpp>
#include <PropLibraryView/PropLibraryCollectionViewCell.hpp>
#include <PropLibraryView/PropLibraryCollectionViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace prop_library_view;

constexpr int propCount = 2000;

// A store of 2,000 props and a cache holding a 256-point thumbnail for each, made once per run.
struct CachedLibrary {
    QTemporaryDir store;
    QTemporaryDir caches;
    QStringList files;
    std::shared_ptr<CloudKitPropLibraryManager> manager;

    CachedLibrary()
    {
        platform::cloud::FolderDatabase database(store.path(), 500);
        const QString thumbnails = QDir(caches.path()).filePath(CloudKitPropLibraryManager::thumbnailsFolderName);
        QDir().mkpath(thumbnails);
        QImage image(256, 256, QImage::Format_ARGB32);
        for (int index = 0; index < propCount; ++index) {
            const QString id = QStringLiteral("prop-%1").arg(index, 4, 10, QLatin1Char('0'));
            platform::cloud::Record record(QStringLiteral("Thumbnail"), platform::cloud::RecordID { id });
            record.set(QStringLiteral("sortDate"), QDateTime::fromSecsSinceEpoch(1700000000 + index, Qt::UTC));
            database.saveRecord(record);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromHsv(index % 360, 200, 220));
            painter.drawEllipse(QRectF(20 + index % 40, 30, 200, 180));
            painter.end();
            const QString file = QDir(thumbnails).filePath(id);
            image.save(file, "PNG");
            files.push_back(file);
        }
        PropLibraryEnvironment environment;
        environment.database = std::make_shared<platform::cloud::FolderDatabase>(store.path(), 500);
        environment.cachesFolder = [folder = caches.path()]() -> std::optional<QString> { return folder; };
        manager = CloudKitPropLibraryManager::make(std::move(environment));
        platform::async::MainQueue::runUntil([this] { return manager->allPropIds().size() == propCount; },
            std::chrono::minutes(5));
    }
};

CachedLibrary& library()
{
    static CachedLibrary cached;
    return cached;
}

void BM_PropGridScroll(benchmark::State& state)
{
    CachedLibrary& cached = library();
    platform::ui::WindowHost host;
    auto root = std::make_shared<platform::ui::ViewController>();
    auto* layout = new QVBoxLayout(root->view());
    layout->setContentsMargins(0, 0, 0, 0);
    auto grid = std::make_shared<PropLibraryCollectionViewController>(
        *cached.manager, platform::reactive::PublishSubject<asset_info::AssetInfo>(), nullptr);
    host.setRootViewController(root);
    host.resize(375, 667);
    host.show();
    root->embedChild(grid, root->view());
    QCoreApplication::processEvents();
    grid->updateItemSize();
    QScrollBar* bar = grid->collectionView()->verticalScrollBar();
    for (auto _ : state) {
        for (int offset = 0; offset <= bar->maximum() + bar->pageStep(); offset += bar->pageStep()) {
            bar->setValue(std::min(offset, bar->maximum()));
            // A screenful counts once every cell on it shows its thumbnail.
            platform::async::MainQueue::runUntil(
                [&grid] {
                    const auto shown = grid->collectionView()->visibleItems();
                    return std::all_of(shown.begin(), shown.end(), [&grid](int index) {
                        const auto* cell = grid->cellForItem(index);
                        return cell != nullptr && !cell->image().isNull();
                    });
                },
                std::chrono::seconds(30));
            grid->collectionView()->viewport()->repaint();
        }
        bar->setValue(0);
    }
    state.SetItemsProcessed(state.iterations() * propCount);
    root->unembedFromParent();
}

void BM_DecodeCachedThumbnails(benchmark::State& state)
{
    const QStringList& files = library().files;
    for (auto _ : state) {
        for (const QString& file : files) {
            QImageReader reader(file);
            QImage image = reader.read();
            benchmark::DoNotOptimize(image);
        }
    }
    state.SetItemsProcessed(state.iterations() * propCount);
}

} // namespace

BENCHMARK(BM_DecodeCachedThumbnails)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PropGridScroll)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DecodeCachedThumbnails)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PropGridScroll)->Unit(benchmark::kMillisecond)->MinTime(2);
