// Drawing geometry: buffers made from stored data, renderers that read them at draw time, the loadable's loads
// and version-checked reloads, and the pixels of a filled and stroked drawing.
#include "FakeStores.hpp"
#include "Settle.hpp"
#include "WorkerGpuSupport.hpp"

#include <Worker/DrawingLoadable.hpp>
#include <Worker/DrawingRenderingBuffers.hpp>

#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace worker;
using namespace worker_elements_test;
using platform::testing::pixelMatches;

constexpr int side = 64;

QImage draw(const std::shared_ptr<metal_globals::MetalRenderer>& renderer)
{
    return metal_globals::OffscreenRenderer::renderImage(side, side, renderer);
}

TEST(DrawingRenderingBuffersTest, BuffersFollowTheStoredData)
{
    const auto wide = squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0), common::RenderingIndexType::uint32);
    const DrawingRenderingBuffers wideBuffers(wide);
    EXPECT_EQ(wideBuffers.indexCount(), 6);
    EXPECT_EQ(wideBuffers.indexType(), platform::gpu::IndexType::uint32);
    EXPECT_TRUE(wideBuffers.indexBuffer());

    auto emptyIndices = wide;
    emptyIndices.indexData = QByteArray();
    const DrawingRenderingBuffers empty(emptyIndices);
    EXPECT_FALSE(empty.indexBuffer());
    EXPECT_EQ(empty.indexCount(), 0);
    EXPECT_TRUE(empty.vertexBuffer());
    // Nothing to draw: the frame stays clear.
    const auto provider = std::make_shared<DrawingRenderingBuffers>(emptyIndices);
    EXPECT_EQ(qAlpha(draw(makeDrawingRenderer(provider, worker_gpu_test::canvasToClip(side, side), 1)).pixel(32, 32)), 0);
}

TEST(DrawingRenderingBuffersTest, StoredColoursArePremultipliedAndDrawOnce)
{
    // Half-transparent red as stored: (128, 0, 0, 128). Made straight for the pipeline, drawn premultiplied once.
    auto geometry = squareGeometry(-32, -32, 32, 32, qRgb(255, 0, 0));
    for (qsizetype record = 0; record < geometry.vertexData->size(); record += 12) {
        const char premultiplied[4] = { static_cast<char>(128), 0, 0, static_cast<char>(128) };
        geometry.vertexData->replace(record + 8, 4, premultiplied, 4);
    }
    const QByteArray straight = straightColourVertices(*geometry.vertexData);
    EXPECT_EQ(static_cast<std::uint8_t>(straight[8]), 255);
    EXPECT_EQ(static_cast<std::uint8_t>(straight[11]), 128);
    EXPECT_EQ(straight.left(8), geometry.vertexData->left(8));
    const auto provider = std::make_shared<DrawingRenderingBuffers>(geometry);
    const QImage frame = draw(makeDrawingRenderer(provider, worker_gpu_test::canvasToClip(side, side), 1));
    const QRgb pixel = frame.pixel(32, 32);
    EXPECT_NEAR(qAlpha(pixel), 128, 2);
    EXPECT_NEAR(qRed(qUnpremultiply(pixel)), 255, 3);
    // Clear and opaque colours stay as they are.
    EXPECT_EQ(straightColourVertices(squareGeometry(0, 0, 1, 1, qRgba(0, 0, 0, 0)).vertexData.value()),
        squareGeometry(0, 0, 1, 1, qRgba(0, 0, 0, 0)).vertexData.value());
}

TEST(DrawingRenderingBuffersTest, OpacityNotAboveZeroGivesNoRenderer)
{
    const auto provider = std::make_shared<DrawingRenderingBuffers>(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)));
    for (const float opacity : { 0.0F, -0.5F, NAN }) {
        EXPECT_FALSE(makeDrawingRenderer(provider, QTransform(), opacity)) << opacity;
    }
    EXPECT_TRUE(makeDrawingRenderer(provider, QTransform(), 0.01F));
}

TEST(DrawingRenderingBuffersTest, ARendererWhoseProviderIsGoneDrawsNothing)
{
    auto provider = std::make_shared<DrawingRenderingBuffers>(squareGeometry(-32, -32, 32, 32, qRgb(255, 0, 0)));
    const auto renderer = makeDrawingRenderer(provider, worker_gpu_test::canvasToClip(side, side), 1);
    provider.reset();
    EXPECT_EQ(qAlpha(draw(renderer).pixel(32, 32)), 0);
}

TEST(DrawingPixelTest, AFilledAndStrokedDrawing)
{
    // A red fill with a blue outline four points wide, made of four bars over it, at half opacity on nothing.
    const auto geometry = joined({ squareGeometry(-16, -16, 16, 16, qRgb(255, 0, 0)),
        squareGeometry(-16, -16, 16, -12, qRgb(0, 0, 255)), squareGeometry(-16, 12, 16, 16, qRgb(0, 0, 255)),
        squareGeometry(-16, -16, -12, 16, qRgb(0, 0, 255)), squareGeometry(12, -16, 16, 16, qRgb(0, 0, 255)) });
    const auto provider = std::make_shared<DrawingRenderingBuffers>(geometry);
    const QImage frame = draw(makeDrawingRenderer(provider, worker_gpu_test::canvasToClip(side, side), 1));
    frame.save(platform::testing::artifactPath("worker-drawing.png"));
    EXPECT_TRUE(pixelMatches(frame, 32, 32, Qt::red, 2));
    EXPECT_TRUE(pixelMatches(frame, 32, 18, Qt::blue, 2)); // top stroke (y from -14 in canvas points)
    EXPECT_TRUE(pixelMatches(frame, 45, 32, Qt::blue, 2)); // right stroke
    EXPECT_EQ(qAlpha(frame.pixel(5, 5)), 0);
    const QImage faded = draw(makeDrawingRenderer(provider, worker_gpu_test::canvasToClip(side, side), 0.5F));
    EXPECT_NEAR(qAlpha(faded.pixel(32, 32)), 128, 2);
}

TEST(DrawingPixelTest, AHalfOpaqueDrawingBlendsOnceOverWhatIsUnder)
{
    // Red at opacity 0.5 over opaque blue: half of each, not a darkened blue with a trace of red.
    const auto background = std::make_shared<DrawingRenderingBuffers>(squareGeometry(-32, -32, 32, 32, qRgb(0, 0, 255)));
    const auto drawing = std::make_shared<DrawingRenderingBuffers>(squareGeometry(-16, -16, 16, 16, qRgb(255, 0, 0)));
    const QTransform transform = worker_gpu_test::canvasToClip(side, side);
    const auto under = makeDrawingRenderer(background, transform, 1);
    const auto over = makeDrawingRenderer(drawing, transform, 0.5F);
    const QImage frame = draw(std::make_shared<metal_globals::MetalRenderer>(
        [under, over](platform::gpu::RenderCommandEncoder& encoder) {
            under->renderBlock()(encoder);
            over->renderBlock()(encoder);
        }));
    EXPECT_TRUE(pixelMatches(frame, 32, 32, QColor(128, 0, 127), 3));
    EXPECT_TRUE(pixelMatches(frame, 4, 4, Qt::blue, 0));
}

struct StoredDrawing {
    std::shared_ptr<FakeStoredDrawings> store = std::make_shared<FakeStoredDrawings>();
    model::Drawing drawing = blankDrawing();

    StoredDrawing(core_data_model::DrawingRenderingData data, std::optional<std::int32_t> version)
    {
        store->drawings[drawing.persistentStoreId.get()] = { std::move(data), version };
    }
    FakeStoredDrawings::Entry& entry() { return store->drawings[drawing.persistentStoreId.get()]; }
};

TEST(DrawingLoadableTest, LoadsTheStoredGeometryOnTheMainQueue)
{
    StoredDrawing stored(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 3);
    const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
    EXPECT_FALSE(loadable->indexBuffer());
    EXPECT_EQ(loadable->indexCount(), 0);
    EXPECT_FALSE(loadable->drawingVersion());
    EXPECT_EQ(loadable->loadStatus(), model::LoadStatus::notLoaded);

    auto promise = loadable->load(false);
    EXPECT_EQ(loadable->loadStatus(), model::LoadStatus::fullResLoaded);
    EXPECT_EQ(stored.store->geometryFetches, 0) << "the fetch waits for the main queue";
    const auto result = settle(promise);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->didLoad);
    EXPECT_EQ(result->loadableId, loadable->id());
    EXPECT_EQ(loadable->indexCount(), 6);
    EXPECT_EQ(loadable->drawingVersion(), 3);
}

TEST(DrawingLoadableTest, StoredGeometryWithoutIndicesChangesNothing)
{
    StoredDrawing stored(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 3);
    const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
    settle(loadable->load(false));
    const auto buffer = loadable->indexBuffer();
    stored.entry() = { core_data_model::DrawingRenderingData {}, 4 };
    const auto result = settle(loadable->load(false));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->didLoad);
    EXPECT_EQ(loadable->indexBuffer(), buffer);
    EXPECT_EQ(loadable->drawingVersion(), 3);
}

TEST(DrawingLoadableTest, UnusableGeometryIsAnErrorAndKeepsWhatWasLoaded)
{
    StoredDrawing stored(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 3);
    auto noVertices = squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0));
    noVertices.vertexData.reset();
    auto emptyVertices = noVertices;
    emptyVertices.vertexData = QByteArray();
    for (const auto& bad : { noVertices, emptyVertices }) {
        const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
        stored.entry() = { squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 3 };
        loadable->loadSync();
        const auto buffer = loadable->vertexBuffer();
        stored.entry() = { bad, 9 };
        std::exception_ptr error;
        EXPECT_FALSE(settle(loadable->load(false), &error));
        EXPECT_EQ(codeOf<DrawingLoadableError>(error), DrawingLoadableError::dataProviderError);
        EXPECT_EQ(loadable->loadStatus(), model::LoadStatus::fullResLoaded);
        EXPECT_EQ(loadable->vertexBuffer(), buffer);
        EXPECT_EQ(loadable->drawingVersion(), 3);
    }
    // A drawing the store does not have: the store's error.
    const auto orphan = DrawingLoadable::create(blankDrawing(), stored.store);
    EXPECT_THROW(orphan->loadSync(), std::runtime_error);
    EXPECT_EQ(orphan->loadStatus(), model::LoadStatus::fullResLoaded);
}

TEST(DrawingLoadableTest, ReloadsOnlyWhenTheStoredVersionChanged)
{
    struct Case {
        const char* name;
        bool loadFirst;
        std::optional<std::int32_t> storedVersion;
        bool fetches;
        std::optional<std::int32_t> versionAfter;
    };
    for (const Case& c : { Case { "unchanged", true, 3, false, 3 }, Case { "changed", true, 4, true, 4 },
             Case { "unreadable and never loaded", false, std::nullopt, false, std::nullopt },
             Case { "unreadable but known", true, std::nullopt, true, 3 } }) {
        StoredDrawing stored(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 3);
        const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
        if (c.loadFirst) {
            loadable->loadSync();
        }
        const auto before = loadable->indexBuffer();
        const int fetches = stored.store->geometryFetches;
        stored.entry().version = c.storedVersion;
        loadable->reloadIfChanged();
        EXPECT_EQ(stored.store->geometryFetches - fetches, c.fetches ? 1 : 0) << c.name;
        EXPECT_EQ(loadable->indexBuffer() != before, c.fetches) << c.name;
        EXPECT_EQ(loadable->drawingVersion(), c.versionAfter) << c.name;
    }
}

TEST(DrawingLoadableTest, ARendererMadeBeforeAReloadDrawsTheNewGeometry)
{
    StoredDrawing stored(squareGeometry(-32, -32, 0, 0, qRgb(255, 0, 0)), 1);
    const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
    loadable->loadSync();
    const auto renderer = makeDrawingRenderer(loadable, worker_gpu_test::canvasToClip(side, side), 1);
    EXPECT_TRUE(pixelMatches(draw(renderer), 16, 16, Qt::red, 2));
    stored.entry() = { squareGeometry(0, 0, 32, 32, qRgb(0, 255, 0)), 2 };
    loadable->reloadIfChanged();
    const QImage after = draw(renderer);
    EXPECT_TRUE(pixelMatches(after, 48, 48, Qt::green, 2));
    EXPECT_EQ(qAlpha(after.pixel(16, 16)), 0);
}

TEST(DrawingLoadableTest, UnloadKeepsTheCacheAndCopiesShareTheBuffers)
{
    StoredDrawing stored(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 3);
    const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
    loadable->setCache(std::make_shared<RenderingDataCache>());
    loadable->loadSync();

    const auto copy = settle(loadable->loadedCopy());
    ASSERT_TRUE(copy && *copy);
    const auto loadedCopy = std::dynamic_pointer_cast<DrawingLoadable>(*copy);
    ASSERT_TRUE(loadedCopy);
    EXPECT_NE(loadedCopy, loadable);
    EXPECT_EQ(loadedCopy->id(), loadable->id());
    EXPECT_EQ(loadedCopy->vertexBuffer(), loadable->vertexBuffer());
    EXPECT_FALSE(loadedCopy->cache());

    loadable->unload();
    EXPECT_EQ(loadable->loadStatus(), model::LoadStatus::notLoaded);
    EXPECT_FALSE(loadable->indexBuffer());
    EXPECT_EQ(loadable->indexCount(), 0);
    EXPECT_FALSE(loadable->drawingVersion());
    EXPECT_TRUE(loadable->cache());

    const auto fresh = std::dynamic_pointer_cast<DrawingLoadable>(settle(loadable->loadedCopy()).value_or(nullptr));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->indexCount(), 6);
    EXPECT_EQ(loadable->loadStatus(), model::LoadStatus::notLoaded) << "the receiver never changes";
}

TEST(DrawingLoadableTest, ASynchronousLoadOffTheMainThreadReachesTheStoreOnIt)
{
    StoredDrawing stored(squareGeometry(0, 0, 1, 1, qRgb(255, 0, 0)), 5);
    const auto loadable = DrawingLoadable::create(stored.drawing, stored.store);
    std::atomic<bool> finished = false;
    std::thread writer([&] {
        loadable->loadSync();
        finished = true;
    });
    // The main thread keeps serving its queue, as it does while the offline writer runs.
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return finished.load(); }, std::chrono::seconds(30)));
    writer.join();
    EXPECT_EQ(stored.store->callsOffTheGuiThread, 0);
    EXPECT_EQ(stored.store->geometryFetches, 1);
    EXPECT_EQ(loadable->drawingVersion(), 5);
}

} // namespace
