// The background refresh of a drawing's per-shape geometry and the save-time lookup. Runs under ThreadSanitizer
// in CI (label DrawingCache).
#include "DrawingFixtures.hpp"

#include <Drawing/RenderingData.hpp>
#include <Drawing/RenderingDataCacheRefresh.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace {

using namespace drawing;
using namespace drawing_test;
using worker::RenderingDataCache;

// Waits until work queued so far, and the work it queues in turn (refresh, per-shape, store), has run.
void settle()
{
    for (int depth = 0; depth < 4; ++depth) {
        RenderingDataCache::queue().syncBarrier([] {});
    }
}

std::set<QString> keysOf(const RenderingDataCache& cache)
{
    std::set<QString> keys;
    for (const auto& [shape, data] : cache.snapshot()) {
        keys.insert(shape.color.solidColor()->name());
    }
    return keys;
}

// Distinguishable by colour.
model::Shape shape(QColor color, double x = 0)
{
    return square(x, 0, 10, color);
}

core_data_model::DrawingRenderingData marker()
{
    core_data_model::DrawingRenderingData data;
    data.indexData = QByteArray("marker");
    return data;
}

void waitFor(const std::atomic<bool>& flag)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flag.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(flag.load());
}

TEST(RenderingDataCacheRefreshTest, OnlyTheDifferenceIsProcessed)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    const auto red = shape(Qt::red);
    const auto green = shape(Qt::green, 20);
    update(cache, { red, green, red });
    settle();
    EXPECT_EQ(keysOf(*cache), (std::set<QString> { "#ff0000", "#00ff00" }));
    EXPECT_EQ(cache->snapshot().at(red).vertexData, renderingData(red)->vertexData);

    // Unchanged shapes keep their entries: a marker put in place of one survives the same list.
    cache->scheduleWrite([&red](RenderingDataCache::Entries& entries) { entries[red] = marker(); });
    update(cache, { red, green });
    settle();
    EXPECT_FALSE(cache->isCancelled());
    EXPECT_EQ(cache->snapshot().at(red).indexData, marker().indexData);

    // Recolouring makes a new key: the old entry goes, the new shape is tessellated.
    const auto blue = shape(Qt::blue);
    update(cache, { blue, green });
    settle();
    EXPECT_EQ(keysOf(*cache), (std::set<QString> { "#0000ff", "#00ff00" }));

    // A shape without triangles gets no entry; an empty list removes every entry.
    update(cache, { blue, model::Shape {} });
    settle();
    EXPECT_EQ(keysOf(*cache), (std::set<QString> { "#0000ff" }));
    update(cache, {});
    settle();
    EXPECT_TRUE(cache->snapshot().empty());
}

TEST(RenderingDataCacheRefreshTest, WorkOfAnOvertakenRefreshDoesNothing)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    std::atomic<bool> release = false;
    std::atomic<bool> holding = false;
    // Holds the queue (side by side with reads) so that the refresh waits behind it.
    RenderingDataCache::queue().async([&] {
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    update(cache, { shape(Qt::red), shape(Qt::green, 20) });
    // Runs right after the refresh, before its per-shape work: a newer refresh is called there.
    cache->scheduleWrite([&](RenderingDataCache::Entries&) {
        cache->scheduleUpdate([](RenderingDataCache::Entries&) {});
        holding = true;
    });
    release = true;
    waitFor(holding);
    settle();
    // Neither shape was tessellated and stored.
    EXPECT_TRUE(cache->snapshot().empty());
    EXPECT_FALSE(cache->isCancelled());

    // The newer refresh adds whatever its own diff finds missing.
    update(cache, { shape(Qt::red), shape(Qt::blue, 20) });
    settle();
    EXPECT_EQ(keysOf(*cache), (std::set<QString> { "#ff0000", "#0000ff" }));
}

TEST(RenderingDataCacheRefreshTest, AReleasedCacheIsLeftAlone)
{
    auto cache = std::make_shared<RenderingDataCache>();
    std::atomic<bool> release = false;
    RenderingDataCache::queue().async([&] {
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    update(cache, { shape(Qt::red), shape(Qt::green, 20) });
    const std::weak_ptr<RenderingDataCache> weak = cache;
    cache.reset();
    release = true;
    settle();
    EXPECT_TRUE(weak.expired());
}

TEST(RenderingDataCacheRefreshTest, LookupsReturnTheEntryOrStoreAFreshOne)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    const auto red = shape(Qt::red);
    cache->scheduleWrite([&red](RenderingDataCache::Entries& entries) { entries[red] = marker(); });
    // Cached: the entry itself, no tessellation.
    EXPECT_EQ(renderingData(cache, red)->indexData, marker().indexData);

    const auto green = shape(Qt::green, 20);
    const auto fresh = renderingData(cache, green);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->vertexData, renderingData(green)->vertexData);
    settle();
    EXPECT_EQ(keysOf(*cache), (std::set<QString> { "#ff0000", "#00ff00" }));

    // Nothing to draw: no entry.
    model::Shape line = shape(Qt::blue);
    line.paths = { graphics::testing::polygon({ { 0, 0 }, { 1, 1 } }) };
    EXPECT_FALSE(renderingData(cache, line));
    settle();
    EXPECT_FALSE(cache->snapshot().contains(line));
}

TEST(RenderingDataCacheRefreshTest, QuickSuccessiveRefreshesSettleOnTheLastList)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    const std::vector<QColor> colours { Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow };
    std::vector<model::Shape> shapes;
    for (int round = 0; round < 40; ++round) {
        shapes.clear();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if ((round + static_cast<int>(i)) % 3 != 0) {
                shapes.push_back(shape(colours[i], 12.0 * static_cast<double>(i)));
            }
        }
        update(cache, shapes);
        // Lookups of a save may come in between.
        (void)renderingData(cache, shapes.front());
    }
    settle();
    // An overtaken refresh may have stored a shape the last list lacks; the next refresh removes it.
    update(cache, shapes);
    settle();
    std::set<QString> expected;
    for (const auto& s : shapes) {
        expected.insert(s.color.solidColor()->name());
    }
    EXPECT_EQ(keysOf(*cache), expected);
}

} // namespace
