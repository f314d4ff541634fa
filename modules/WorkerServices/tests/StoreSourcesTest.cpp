// The store's errors reach the workers unchanged, and the installed sources are what workers made without
// sources of their own use.
#include "StoredProject/StoredProject.hpp"

#include <WorkerServices/StoreSources.hpp>

#include <CoreDataModel/ManagedModelError.hpp>
#include <Model/DrawingSequence.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/async/MainQueue.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::async::MainQueue;

class StoreSourcesTest : public ::testing::Test {
protected:
    void TearDown() override { worker::installStoredSources({}); }

    QTemporaryDir folder;
    persistent_store::PersistentStore store { stored_project::storeConfiguration(folder.path()) };
};

template <typename T> bool rejectedWithModelError(platform::async::Promise<T> promise)
{
    std::optional<bool> modelError;
    promise.then([&](const T&) { modelError = false; })
        .template catchError<core_data_model::ManagedModelException>(
            [&](const core_data_model::ManagedModelException&) { modelError = true; })
        .catchError([&](std::exception_ptr) { modelError = false; });
    EXPECT_TRUE(MainQueue::runUntil([&] { return modelError.has_value(); }, std::chrono::seconds(30)));
    return modelError.value_or(false);
}

TEST_F(StoreSourcesTest, ElementsTheStoreDoesNotHoldFailWithTheStoresError)
{
    const worker::StoredSources sources = worker_services::storeSources(store);
    const QRectF bounds(0, 0, 10, 10);
    const model::ImageElement image(QUuid::createUuid(), bounds);
    const model::PDFElement pdf(QUuid::createUuid(), bounds, 1);
    const model::Drawing drawing(QUuid::createUuid(), bounds, std::nullopt, 1);

    EXPECT_TRUE(rejectedWithModelError(sources.images->loadImage(image)));
    EXPECT_TRUE(rejectedWithModelError(sources.thumbnails->imageThumbnail(image)));
    EXPECT_TRUE(rejectedWithModelError(
        sources.videos->loadVideoAsset(model::VideoElement(QUuid::createUuid(), bounds, 60, {}))));
    EXPECT_THROW((void)sources.pdfPages->pdfPageImage(pdf, 0), core_data_model::ManagedModelException);
    EXPECT_THROW((void)sources.thumbnails->pdfPageThumbnail(pdf, 0), core_data_model::ManagedModelException);
    EXPECT_THROW((void)sources.drawings->drawingRenderingData(*drawing.persistentStoreId),
        core_data_model::ManagedModelException);
    EXPECT_THROW(
        (void)sources.drawings->drawingVersion(*drawing.persistentStoreId), core_data_model::ManagedModelException);
}

TEST_F(StoreSourcesTest, InstalledSourcesServeServicesWithoutTheirOwn)
{
    const worker::WorkerServices none;
    EXPECT_EQ(none.storedImageSource(), nullptr);
    worker_services::installStoreSources(store);
    EXPECT_NE(std::dynamic_pointer_cast<worker_services::StoreImageSource>(none.storedImageSource()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<worker_services::StoreVideoSource>(none.storedVideoSource()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<worker_services::StorePdfPageSource>(none.storedPdfPageSource()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<worker_services::StoreDrawingSource>(none.storedDrawingSource()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<worker_services::StoreThumbnailSource>(
                  worker::ThumbnailServices::standard().renditions),
        nullptr);
    // A source given to the services wins over the installed one.
    worker::WorkerServices own;
    own.storedImages = std::make_shared<worker_services::StoreImageSource>(store);
    EXPECT_EQ(own.storedImageSource(), own.storedImages);
}

} // namespace

namespace {

TEST_F(StoreSourcesTest, AVideoLocatorIsRefusedForAMovieTheStoreCannotFind)
{
    const model::VideoElement video(QUuid::createUuid(), QRectF(0, 0, 10, 10), 60, {});
    const model::Composition composition(QRectF(0, 0, 10, 10),
        { model::ComposedElement(1, std::nullopt, std::nullopt, video, QUuid::createUuid(), false, 0, nullptr, nullptr,
            std::make_shared<const rendering_model::SegmentedRenderingModel>(60, QTransform(), QPointF()), 0,
            std::nullopt, 0, nullptr) },
        QUuid::createUuid());
    EXPECT_TRUE(rejectedWithModelError(worker_services::storedVideoLocator(store, composition)));
    // Without video layers there is nothing to find.
    const auto empty
        = worker_services::storedVideoLocator(store, model::Composition(QRectF(0, 0, 10, 10), {}, QUuid::createUuid()));
    bool located = false;
    empty.then([&](const sequential_video_reader::VideoAssetLocator& locate) { located = !locate(video).has_value(); });
    EXPECT_TRUE(MainQueue::runUntil([&] { return located; }, std::chrono::seconds(30)));
}

} // namespace
