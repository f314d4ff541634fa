#include "FakeStores.hpp"
#include "WorkerGpuSupport.hpp"

#include <Worker/DrawingSequenceWorker.hpp>

#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Model/RenderContext.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace worker;
using namespace worker_elements_test;
using platform::testing::pixelMatches;

model::DrawingSequence sequenceOf(std::size_t drawings, std::int64_t framesPerSecond)
{
    std::vector<model::Drawing> list;
    for (std::size_t i = 0; i < drawings; ++i) {
        list.push_back(blankDrawing());
    }
    return model::DrawingSequence(QUuid::createUuid(), std::move(list), framesPerSecond, std::nullopt, platform::geometry::Offset {});
}

TEST(DrawingSequenceWorkerTest, TheDrawingOfATickNeverLoops)
{
    struct Case {
        double tick;
        std::int64_t framesPerSecond;
        std::size_t drawing;
    };
    for (const Case& c : { Case { 0, 12, 0 }, Case { 4.99, 12, 0 }, Case { 5, 12, 1 }, Case { 9.99, 12, 1 },
             Case { 10, 12, 2 }, Case { 100, 12, 2 }, Case { -7, 12, 0 }, Case { 1e6, 0, 0 }, Case { 59.9, 1, 0 },
             Case { 60, 1, 1 } }) {
        EXPECT_EQ(DrawingSequenceWorker::drawingIndex(c.tick, c.framesPerSecond, 3), c.drawing)
            << c.tick << " at " << c.framesPerSecond;
    }
}

TEST(DrawingSequenceWorkerTest, ScheduleGivesEachDrawingItsFrame)
{
    struct Entry {
        std::int64_t tick0;
        std::int64_t tick1;
        std::size_t drawing;
    };
    struct Case {
        const char* name;
        std::size_t drawings;
        std::int64_t framesPerSecond;
        double start;
        double end;
        std::vector<Entry> entries;
    };
    const std::vector<Case> cases {
        { "whole sequence", 3, 12, 0, 12, { { 0, 5, 0 }, { 5, 10, 1 }, { 10, 12, 2 } } },
        { "ends inside the second frame", 3, 12, 0, 7, { { 0, 5, 0 }, { 5, 7, 1 } } },
        { "ends exactly at a frame end", 3, 12, 0, 10, { { 0, 5, 0 }, { 5, 10, 1 }, { 10, 10, 2 } } },
        { "longer than the sequence", 3, 12, 0, 40, { { 0, 5, 0 }, { 5, 10, 1 }, { 10, 15, 2 } } },
        { "fractional window", 3, 12, 0.5, 6.2, { { 0, 6, 0 }, { 5, 7, 1 } } },
        { "one drawing", 1, 12, 2.5, 99.2, { { 2, 100, 0 } } },
        { "rate of zero", 3, 0, 0, 50, { { 0, 50, 0 } } },
        { "reversed window", 3, 12, 10, 5, {} },
        { "no drawings", 0, 12, 0, 10, {} },
    };
    for (const Case& c : cases) {
        const auto worker = DrawingSequenceWorker::create(
            QUuid::createUuid(), sequenceOf(c.drawings, c.framesPerSecond), std::make_shared<FakeStoredDrawings>());
        const QUuid layer = QUuid::createUuid();
        std::vector<model::ComposedLoadable> loadables;
        worker->composedLoadables(layer, loadables, c.start, c.end);
        ASSERT_EQ(loadables.size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < loadables.size(); ++i) {
            EXPECT_EQ(loadables[i].tick0, c.entries[i].tick0) << c.name << " " << i;
            EXPECT_EQ(loadables[i].tick1, c.entries[i].tick1) << c.name << " " << i;
            EXPECT_EQ(loadables[i].loadable, worker->loadables()[c.entries[i].drawing]) << c.name << " " << i;
            EXPECT_EQ(loadables[i].composedElementId, layer);
        }
        std::vector<model::ComposedLoadable> withoutLayer;
        worker->composedLoadables(std::nullopt, withoutLayer, c.start, c.end);
        EXPECT_TRUE(withoutLayer.empty()) << c.name;
    }
}

TEST(DrawingSequenceWorkerTest, LoadablesAreReusedByDrawingId)
{
    const auto store = std::make_shared<FakeStoredDrawings>();
    const auto sequence = sequenceOf(3, 12);
    const auto shared = DrawingLoadable::create(sequence.drawings[1], store);
    const DrawingSequenceWorker::ReusableLoadables reuse { { sequence.drawings[1].id, shared },
        { QUuid::createUuid(), DrawingLoadable::create(blankDrawing(), store) } };
    const auto worker = DrawingSequenceWorker::create(QUuid::createUuid(), sequence, store, &reuse);
    ASSERT_EQ(worker->loadables().size(), 3U);
    EXPECT_EQ(worker->loadables()[1], shared);
    for (const std::size_t fresh : { 0U, 2U }) {
        EXPECT_EQ(worker->loadables()[fresh]->loadStatus(), model::LoadStatus::notLoaded);
        EXPECT_NE(worker->loadables()[fresh]->id(), shared->id());
        EXPECT_EQ(worker->loadables()[fresh]->drawingPersistentStoreId(), sequence.drawings[fresh].persistentStoreId);
    }
    EXPECT_EQ(worker->loadableIds(),
        (std::vector<QUuid> { worker->loadables()[0]->id(), shared->id(), worker->loadables()[2]->id() }));

    model::LoadableMap atTick;
    worker->addLoadables(7, atTick);
    ASSERT_EQ(atTick.size(), 1U);
    EXPECT_EQ(atTick.begin()->second, shared);

    const auto empty = DrawingSequenceWorker::create(QUuid::createUuid(), sequenceOf(0, 12), store);
    empty->addLoadables(0, atTick);
    EXPECT_EQ(atTick.size(), 1U);
    model::RenderContext context;
    EXPECT_FALSE(empty->render(context));
}

constexpr int side = 64;

class NotADrawing final : public model::Loadable {
public:
    explicit NotADrawing(QUuid id)
        : id_(id)
    {
    }
    QUuid id() const override { return id_; }
    model::LoadStatus loadStatus() const override { return model::LoadStatus::fullResLoaded; }
    bool flag() const override { return false; }
    void setFlag(bool) override { }
    platform::async::Promise<model::LoadResult> load(bool) override
    {
        return platform::async::Promise<model::LoadResult>::resolved({ id_, true });
    }
    void loadSync() override { }
    void unload() override { }
    platform::async::Promise<std::shared_ptr<model::Loadable>> loadedCopy() override
    {
        return platform::async::Promise<std::shared_ptr<model::Loadable>>::resolved(nullptr);
    }

private:
    QUuid id_;
};

model::RenderContext frameAt(double tick, const model::LoadableMap* loaded = nullptr)
{
    model::RenderContext context;
    context.transform = worker_gpu_test::canvasToClip(side, side);
    context.localTick = tick;
    context.loadedLoadables = loaded;
    return context;
}

TEST(DrawingSequencePixelTest, TwoTicksShowTwoFrames)
{
    const auto store = std::make_shared<FakeStoredDrawings>();
    const auto sequence = sequenceOf(2, 12);
    store->drawings[sequence.drawings[0].persistentStoreId.get()] = { squareGeometry(-32, -32, 0, 0, qRgb(255, 0, 0)), 1 };
    store->drawings[sequence.drawings[1].persistentStoreId.get()] = { squareGeometry(0, 0, 32, 32, qRgb(0, 0, 255)), 1 };
    const auto worker = DrawingSequenceWorker::create(QUuid::createUuid(), sequence, store);
    for (const auto& loadable : worker->loadables()) {
        loadable->loadSync();
    }
    const QImage first = metal_globals::OffscreenRenderer::renderImage(side, side, worker->render(frameAt(2)));
    const QImage second = metal_globals::OffscreenRenderer::renderImage(side, side, worker->render(frameAt(7)));
    first.save(platform::testing::artifactPath("worker-drawing-sequence-tick2.png"));
    second.save(platform::testing::artifactPath("worker-drawing-sequence-tick7.png"));
    EXPECT_TRUE(pixelMatches(first, 16, 16, Qt::red, 2));
    EXPECT_EQ(qAlpha(first.pixel(48, 48)), 0);
    EXPECT_TRUE(pixelMatches(second, 48, 48, Qt::blue, 2));
    EXPECT_EQ(qAlpha(second.pixel(16, 16)), 0);

    auto faded = frameAt(2);
    faded.opacity = 0;
    EXPECT_FALSE(worker->render(faded));
}

TEST(DrawingSequencePixelTest, ALoadedCopyInTheContextIsDrawnOnlyWhenItIsADrawing)
{
    const auto store = std::make_shared<FakeStoredDrawings>();
    const auto sequence = sequenceOf(1, 12);
    store->drawings[sequence.drawings[0].persistentStoreId.get()] = { squareGeometry(-32, -32, 32, 32, qRgb(0, 255, 0)), 1 };
    const auto worker = DrawingSequenceWorker::create(QUuid::createUuid(), sequence, store);
    // The worker's own loadable is not loaded; a loaded copy under its id is.
    const auto copy = DrawingLoadable::create(worker->loadables()[0]->id(), sequence.drawings[0].persistentStoreId, store);
    copy->loadSync();
    const model::LoadableMap withCopy { { copy->id(), copy } };
    EXPECT_TRUE(pixelMatches(
        metal_globals::OffscreenRenderer::renderImage(side, side, worker->render(frameAt(0, &withCopy))), 32, 32,
        Qt::green, 2));
    // Something else under that id: the worker's own, unloaded, loadable draws nothing.
    const model::LoadableMap withOther { { copy->id(), std::make_shared<NotADrawing>(copy->id()) } };
    EXPECT_EQ(qAlpha(metal_globals::OffscreenRenderer::renderImage(side, side, worker->render(frameAt(0, &withOther)))
                         .pixel(32, 32)),
        0);
}

} // namespace
