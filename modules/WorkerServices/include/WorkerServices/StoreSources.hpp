#pragma once

#include <Worker/ElementThumbnails.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <PersistentStore/PersistentStore.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

namespace worker_services {

// The persistent store as the workers' and thumbnails' source of media: stored pictures, movies, PDF pages and
// drawing geometry, wherever their locators point (asset files, sample projects, the photo library). Every call
// runs on the main thread, where the store lives; the workers hop there before they ask.

class StoreImageSource final : public worker::StoredImageSource {
public:
    explicit StoreImageSource(persistent_store::PersistentStore& store);
    [[nodiscard]] platform::async::Promise<QImage> loadImage(const model::ImageElement& element) override;

private:
    persistent_store::PersistentStore& store_;
};

class StoreVideoSource final : public worker::StoredVideoSource {
public:
    explicit StoreVideoSource(persistent_store::PersistentStore& store);
    [[nodiscard]] platform::async::Promise<std::filesystem::path> loadVideoAsset(
        const model::VideoElement& element) override;

private:
    persistent_store::PersistentStore& store_;
};

class StorePdfPageSource final : public worker::StoredPdfPageSource {
public:
    explicit StorePdfPageSource(persistent_store::PersistentStore& store);
    [[nodiscard]] QImage pdfPageImage(const model::PDFElement& element, int pageIndex) override;

private:
    persistent_store::PersistentStore& store_;
};

class StoreDrawingSource final : public worker::StoredDrawingSource {
public:
    explicit StoreDrawingSource(persistent_store::PersistentStore& store);
    [[nodiscard]] core_data_model::DrawingRenderingData drawingRenderingData(
        const model::PersistentStoreId& drawingId) override;
    [[nodiscard]] std::int32_t drawingVersion(const model::PersistentStoreId& drawingId) override;

private:
    persistent_store::PersistentStore& store_;
};

// Renditions reduced to the timeline's thumbnail size.
class StoreThumbnailSource final : public worker::StoredThumbnailSource {
public:
    explicit StoreThumbnailSource(persistent_store::PersistentStore& store);
    [[nodiscard]] platform::async::Promise<QImage> imageThumbnail(const model::ImageElement& element) override;
    [[nodiscard]] QImage pdfPageThumbnail(const model::PDFElement& element, int pageIndex) override;

private:
    persistent_store::PersistentStore& store_;
};

// All five over one store, which must outlive them.
[[nodiscard]] worker::StoredSources storeSources(persistent_store::PersistentStore& store);

// Installs the store's sources for every worker and thumbnail made from then on (application start-up).
void installStoreSources(persistent_store::PersistentStore& store);

// The movie files of every video layer of the composition (nested ones included), found in the store before
// playback or an export starts, as the readers' locator; rejected with the store's error for a movie it cannot
// find. Main thread.
[[nodiscard]] platform::async::Promise<sequential_video_reader::VideoAssetLocator> storedVideoLocator(
    persistent_store::PersistentStore& store, const model::Composition& composition);

} // namespace worker_services
