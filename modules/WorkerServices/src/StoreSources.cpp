#include "WorkerServices/StoreSources.hpp"

#include <Model/VideoLayerPlacement.hpp>

#include <QCoreApplication>
#include <QThread>

#include <map>

namespace worker_services {

namespace {

// The store belongs to the main thread; debug builds stop on a call from anywhere else.
void assertMainThread()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
}

constexpr bool fullSize = false;
constexpr bool thumbnailSize = true;

} // namespace

StoreImageSource::StoreImageSource(persistent_store::PersistentStore& store)
    : store_(store)
{
}

platform::async::Promise<QImage> StoreImageSource::loadImage(const model::ImageElement& element)
{
    assertMainThread();
    return store_.loadImage(element, fullSize);
}

StoreVideoSource::StoreVideoSource(persistent_store::PersistentStore& store)
    : store_(store)
{
}

platform::async::Promise<std::filesystem::path> StoreVideoSource::loadVideoAsset(const model::VideoElement& element)
{
    assertMainThread();
    return store_.loadVideoAsset(element).then([](const persistent_store::VideoAsset& asset) { return asset.path; });
}

StorePdfPageSource::StorePdfPageSource(persistent_store::PersistentStore& store)
    : store_(store)
{
}

QImage StorePdfPageSource::pdfPageImage(const model::PDFElement& element, int pageIndex)
{
    assertMainThread();
    return store_.pdfPageImage(element, pageIndex, fullSize);
}

StoreDrawingSource::StoreDrawingSource(persistent_store::PersistentStore& store)
    : store_(store)
{
}

core_data_model::DrawingRenderingData StoreDrawingSource::drawingRenderingData(
    const model::PersistentStoreId& drawingId)
{
    assertMainThread();
    return store_.drawingRenderingData(drawingId);
}

std::int32_t StoreDrawingSource::drawingVersion(const model::PersistentStoreId& drawingId)
{
    assertMainThread();
    return store_.drawingVersion(drawingId);
}

StoreThumbnailSource::StoreThumbnailSource(persistent_store::PersistentStore& store)
    : store_(store)
{
}

platform::async::Promise<QImage> StoreThumbnailSource::imageThumbnail(const model::ImageElement& element)
{
    assertMainThread();
    return store_.loadImage(element, thumbnailSize);
}

QImage StoreThumbnailSource::pdfPageThumbnail(const model::PDFElement& element, int pageIndex)
{
    assertMainThread();
    return store_.pdfPageImage(element, pageIndex, thumbnailSize);
}

worker::StoredSources storeSources(persistent_store::PersistentStore& store)
{
    return { std::make_shared<StoreImageSource>(store), std::make_shared<StoreVideoSource>(store),
        std::make_shared<StorePdfPageSource>(store), std::make_shared<StoreDrawingSource>(store),
        std::make_shared<StoreThumbnailSource>(store) };
}

void installStoreSources(persistent_store::PersistentStore& store)
{
    assertMainThread();
    worker::installStoredSources(storeSources(store));
}

platform::async::Promise<sequential_video_reader::VideoAssetLocator> storedVideoLocator(
    persistent_store::PersistentStore& store, const model::Composition& composition)
{
    assertMainThread();
    std::vector<QUuid> ids;
    std::vector<platform::async::Promise<persistent_store::VideoAsset>> assets;
    for (const model::VideoLayerPlacement& placement : model::videoLayerPlacements(composition)) {
        const model::VideoElement& video = *placement.layer.element.videoElement();
        ids.push_back(video.id());
        assets.push_back(store.loadVideoAsset(video));
    }
    return platform::async::Promise<persistent_store::VideoAsset>::all(std::move(assets))
        .then([ids = std::move(ids)](const std::vector<persistent_store::VideoAsset>& found) {
            std::map<QUuid, std::filesystem::path> movies;
            for (std::size_t index = 0; index < found.size(); ++index) {
                movies.emplace(ids[index], found[index].path);
            }
            return sequential_video_reader::VideoAssetLocator(
                [movies = std::move(movies)](const model::VideoElement& video) -> std::optional<std::filesystem::path> {
                    const auto movie = movies.find(video.id());
                    return movie == movies.end() ? std::nullopt : std::optional(movie->second);
                });
        });
}

} // namespace worker_services
