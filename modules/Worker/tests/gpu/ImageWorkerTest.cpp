#include "WorkerGpuSupport.hpp"

#include <Worker/FrameRenderer.hpp>
#include <Worker/ImageElementWorker.hpp>
#include <Worker/WorkerErrors.hpp>

#include <Model/MaskLoadable.hpp>
#include <Model/RenderContext.hpp>

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace worker;
using namespace worker_gpu_test;
using metal_globals::CachedImageType;
using model::LoadStatus;
using platform::async::MainQueue;
using platform::testing::pixelMatches;

struct Outcome {
    std::optional<model::LoadResult> result;
    std::exception_ptr error;
};

Outcome settle(const platform::async::Promise<model::LoadResult>& promise)
{
    auto outcome = std::make_shared<Outcome>();
    promise.then([outcome](const model::LoadResult& result) { outcome->result = result; });
    promise.catchError([outcome](std::exception_ptr error) { outcome->error = error; });
    MainQueue::runUntil([&] { return outcome->result || outcome->error; }, std::chrono::seconds(10));
    return *outcome;
}

std::optional<ImageElementWorkerError> workerError(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ImageElementWorkerException& e) {
        return e.code();
    } catch (...) {
    }
    return std::nullopt;
}

QImage solid(QColor colour, int width = 40, int height = 20)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class ImageWorkerTest : public ::testing::Test {
protected:
    std::shared_ptr<ImageElementWorker> makeWorker()
    {
        return ImageElementWorker::create(QUuid::createUuid(), element, WorkerServices { &cache, stored });
    }

    QTemporaryDir caches;
    metal_globals::ImageCacheManager cache { caches.path(), metal_globals::MetalGlobals::shared().device() };
    std::shared_ptr<FakeStoredImages> stored = std::make_shared<FakeStoredImages>();
    model::ImageElement element { QUuid::createUuid(), QRectF(0, 0, 40, 20) };
};

TEST_F(ImageWorkerTest, LoadsFromTheCacheAndTellsWhatWasAskedFor)
{
    cache.cacheImage(element.id(), solid(Qt::red));
    auto worker = makeWorker();
    const auto pending = worker->load(true);
    EXPECT_EQ(worker->loadStatus(), LoadStatus::lowResLoaded);
    const auto outcome = settle(pending);
    ASSERT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.result->didLoad);
    EXPECT_EQ(outcome.result->loadableId, worker->id());
    ASSERT_NE(worker->texture(), nullptr);
    // A small picture has no low-resolution file: the full one is served and recorded.
    EXPECT_EQ(worker->imageType(), CachedImageType::fullRes);
    EXPECT_EQ(worker->loadStatus(), LoadStatus::lowResLoaded);
    EXPECT_EQ(stored->requests, 0);
}

TEST_F(ImageWorkerTest, FallsBackToTheStoredPictureOrFailsWithItsError)
{
    stored->image = solid(Qt::blue);
    auto worker = makeWorker();
    auto outcome = settle(worker->load(false));
    ASSERT_TRUE(outcome.result);
    ASSERT_NE(worker->texture(), nullptr);
    EXPECT_EQ(worker->imageType(), CachedImageType::fullRes);
    EXPECT_TRUE(pixelMatches(worker->texture()->toImage(), 5, 5, Qt::blue, 1));

    auto refused = makeWorker();
    stored->refuse = true;
    outcome = settle(refused->load(false));
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(refused->texture(), nullptr);
    EXPECT_EQ(refused->loadStatus(), LoadStatus::fullResLoaded);

    auto blank = makeWorker();
    stored->refuse = false;
    stored->image = QImage();
    outcome = settle(blank->load(false));
    EXPECT_EQ(workerError(outcome.error), ImageElementWorkerError::nilCGImage);
}

TEST_F(ImageWorkerTest, ALoadFinishingAfterAnUnloadOrARelease)
{
    stored->image = solid(Qt::green);
    stored->holdBack = true;

    // Unloaded while pending: the late texture is dropped, so nothing is left that no one unloads.
    auto worker = makeWorker();
    const auto pending = worker->load(false);
    MainQueue::runUntil([&] { return stored->requests == 1; }, std::chrono::seconds(10));
    worker->unload();
    stored->release();
    const auto outcome = settle(pending);
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.result->didLoad);
    EXPECT_EQ(worker->texture(), nullptr);
    EXPECT_EQ(worker->loadStatus(), LoadStatus::notLoaded);

    // Released while pending: nilSelf.
    auto released = makeWorker();
    const auto orphaned = released->load(false);
    MainQueue::runUntil([&] { return stored->requests == 2; }, std::chrono::seconds(10));
    released.reset();
    stored->release();
    EXPECT_EQ(workerError(settle(orphaned).error), ImageElementWorkerError::nilSelf);

    // The same when the picture comes from the image cache.
    cache.cacheImage(element.id(), solid(Qt::red));
    auto cached = makeWorker();
    const auto pendingFromCache = cached->load(false);
    cached->unload();
    const auto cacheOutcome = settle(pendingFromCache);
    ASSERT_TRUE(cacheOutcome.result);
    EXPECT_FALSE(cacheOutcome.result->didLoad);
    EXPECT_EQ(cached->texture(), nullptr);
    EXPECT_EQ(cached->loadStatus(), LoadStatus::notLoaded);
    EXPECT_EQ(stored->requests, 2);
}

TEST_F(ImageWorkerTest, LoadedCopyAndSynchronousLoad)
{
    cache.cacheImage(element.id(), solid(Qt::red));
    auto worker = makeWorker();
    settle(worker->load(true));

    std::shared_ptr<model::Loadable> copy;
    worker->loadedCopy().then([&](std::shared_ptr<model::Loadable> loaded) { copy = std::move(loaded); });
    MainQueue::runUntil([&] { return copy != nullptr; }, std::chrono::seconds(10));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), worker.get());
    EXPECT_EQ(copy->id(), worker->id());
    EXPECT_EQ(copy->loadStatus(), LoadStatus::fullResLoaded);
    EXPECT_EQ(worker->loadStatus(), LoadStatus::lowResLoaded);

    // Fully asked for: the worker itself, before its texture has arrived.
    stored->holdBack = true;
    auto uncached = ImageElementWorker::create(
        QUuid::createUuid(), model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 4, 4)), { &cache, stored });
    (void)uncached->load(false);
    std::shared_ptr<model::Loadable> itself;
    uncached->loadedCopy().then([&](std::shared_ptr<model::Loadable> loaded) { itself = std::move(loaded); });
    MainQueue::drain();
    EXPECT_EQ(itself.get(), uncached.get());
    EXPECT_EQ(uncached->texture(), nullptr);

    // Synchronous: from the cache only, never from the store.
    const int storeRequests = stored->requests;
    auto sync = makeWorker();
    sync->loadSync();
    EXPECT_NE(sync->texture(), nullptr);
    EXPECT_THROW(uncached->loadSync(), metal_globals::ImageCacheException);
    EXPECT_EQ(uncached->loadStatus(), LoadStatus::fullResLoaded);
    EXPECT_EQ(stored->requests, storeRequests);
}

TEST_F(ImageWorkerTest, ReportsItselfAsOneLoadableForTheWholeLayer)
{
    auto worker = makeWorker();
    std::vector<model::ComposedLoadable> loadables;
    worker->composedLoadables(std::nullopt, loadables, 10.5, 70.2);
    EXPECT_TRUE(loadables.empty());
    const QUuid layer = QUuid::createUuid();
    worker->composedLoadables(layer, loadables, 10.5, 70.2);
    ASSERT_EQ(loadables.size(), 1U);
    EXPECT_EQ(loadables[0].tick0, 10);
    EXPECT_EQ(loadables[0].tick1, 71);
    EXPECT_EQ(loadables[0].loadable.get(), worker.get());
    EXPECT_EQ(loadables[0].composedElementId, layer);

    model::LoadableMap map;
    worker->addLoadables(12345, map);
    EXPECT_EQ(map.at(worker->id()).get(), worker.get());
    EXPECT_EQ(worker->loadableIds(), std::vector<QUuid> { worker->id() });
}

TEST_F(ImageWorkerTest, RendersTheTextureAtDrawTimeFromTheRightWorker)
{
    stored->image = solid(Qt::red);
    auto worker = makeWorker();
    model::RenderContext context;
    context.quadBuffers = metal_globals::MetalGlobals::shared().defaultQuadBuffers();
    context.transform = canvasToClip(40, 20);

    context.opacity = 0;
    EXPECT_EQ(worker->render(context), nullptr);
    context.opacity = 1;

    // Built before the texture arrives, drawn after: the texture is read when the frame is encoded.
    const auto early = worker->render(context);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(metal_globals::OffscreenRenderer::renderImage(40, 20, early).pixelColor(20, 10).alpha(), 0);
    settle(worker->load(false));
    EXPECT_TRUE(pixelMatches(metal_globals::OffscreenRenderer::renderImage(40, 20, early), 20, 10, Qt::red, 1));

    // A loaded copy under the worker's id draws in its place; an object of another class there does not.
    stored->image = solid(Qt::blue);
    auto copy = ImageElementWorker::create(worker->id(), element, { &cache, stored });
    settle(copy->load(false));
    const model::LoadableMap withCopy { { worker->id(), copy } };
    context.loadedLoadables = &withCopy;
    EXPECT_TRUE(pixelMatches(
        metal_globals::OffscreenRenderer::renderImage(40, 20, worker->render(context)), 20, 10, Qt::blue, 1));
    const model::LoadableMap withStranger {
        { worker->id(), model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/m.png"), worker->id()) }
    };
    context.loadedLoadables = &withStranger;
    EXPECT_TRUE(pixelMatches(
        metal_globals::OffscreenRenderer::renderImage(40, 20, worker->render(context)), 20, 10, Qt::red, 1));
}

TEST_F(ImageWorkerTest, DrawsIntoAPixelBufferScaledAndUpright)
{
    QImage picture = solid(Qt::red, 10, 4);
    for (int x = 0; x < 10; ++x) {
        picture.setPixelColor(x, 0, Qt::blue); // the top row
    }
    stored->image = picture;
    auto worker = makeWorker();
    const auto buffer = platform::gpu::PixelBuffer::create(20, 8, platform::gpu::PixelBufferFormat::bgra32);
    try {
        worker->render(*buffer);
        ADD_FAILURE() << "drawing without a texture must throw";
    } catch (const ImageElementWorkerException& e) {
        EXPECT_EQ(e.code(), ImageElementWorkerError::nilTexture);
    }
    settle(worker->load(false));
    worker->render(*buffer);
    const QImage drawn = buffer->toImage();
    EXPECT_TRUE(pixelMatches(drawn, 10, 0, Qt::blue, 40));
    EXPECT_TRUE(pixelMatches(drawn, 10, 7, Qt::red, 1));
}

} // namespace
