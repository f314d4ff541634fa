#include <Worker/RenderingDataCache.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using worker::RenderingDataCache;

model::Shape shapeNumber(int n)
{
    model::Shape shape;
    model::Path path;
    model::Node node;
    node.point.x = static_cast<float>(n);
    path.nodes.push_back(node);
    shape.paths.push_back(path);
    return shape;
}

core_data_model::DrawingRenderingData dataNumber(int n)
{
    core_data_model::DrawingRenderingData data;
    data.indexData = QByteArray(2 * n, 'i');
    data.vertexData = QByteArray(12 * n, 'v');
    return data;
}

TEST(RenderingDataCacheTest, EveryCacheSharesOneQueue)
{
    const auto first = std::make_shared<RenderingDataCache>();
    const auto second = std::make_shared<RenderingDataCache>();
    EXPECT_EQ(&RenderingDataCache::queue(), &RenderingDataCache::queue());
    EXPECT_EQ(RenderingDataCache::queue().label(), "com.plumo.plumo3.RenderingDataCache");
    EXPECT_FALSE(first->isCancelled());
    EXPECT_TRUE(first->snapshot().empty());
}

TEST(RenderingDataCacheTest, ConcurrentReadersSeeWholeWritesOnly)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    constexpr int shapes = 40;
    std::atomic<bool> writing = true;
    std::atomic<int> torn = 0;
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (writing.load()) {
                for (int n = 1; n <= shapes; ++n) {
                    const auto data = cache->renderingData(shapeNumber(n));
                    // An entry is there whole or not at all.
                    if (data && (data->indexCount() != n || data->vertexData->size() != 12 * n)) {
                        ++torn;
                    }
                }
            }
        });
    }
    for (int round = 0; round < 5; ++round) {
        for (int n = 1; n <= shapes; ++n) {
            cache->scheduleUpdate([n](RenderingDataCache::Entries& entries) { entries[shapeNumber(n)] = dataNumber(n); });
        }
        cache->scheduleUpdate([](RenderingDataCache::Entries& entries) {
            std::erase_if(entries, [](const auto& entry) { return entry.second.indexCount() % 2 == 0; });
        });
    }
    const auto settled = cache->snapshot();
    writing = false;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(settled.size(), static_cast<std::size_t>(shapes / 2));
    EXPECT_FALSE(cache->isCancelled());
    EXPECT_EQ(cache->renderingData(shapeNumber(3))->indexCount(), 3);
    EXPECT_FALSE(cache->renderingData(shapeNumber(4)));
}

TEST(RenderingDataCacheTest, QueuedWorkSeesThatNewerWorkIsWaiting)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    std::atomic<bool> release = false;
    std::atomic<bool> sawNewer = false;
    std::atomic<bool> started = false;
    cache->scheduleUpdate([&](RenderingDataCache::Entries&) {
        started = true;
        while (!release.load()) {
            std::this_thread::yield();
        }
        sawNewer = cache->isCancelled();
    });
    while (!started.load()) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(cache->isCancelled()) << "lowered by the running update";
    cache->scheduleUpdate([](RenderingDataCache::Entries&) {});
    EXPECT_TRUE(cache->isCancelled());
    release = true;
    EXPECT_TRUE(cache->snapshot().empty());
    EXPECT_TRUE(sawNewer.load());
    EXPECT_FALSE(cache->isCancelled());
}

TEST(RenderingDataCacheTest, AWriteLeavesTheCancelFlagAsItIs)
{
    const auto cache = std::make_shared<RenderingDataCache>();
    cache->scheduleWrite([](RenderingDataCache::Entries& entries) { entries[shapeNumber(1)] = dataNumber(1); });
    EXPECT_FALSE(cache->isCancelled());
    EXPECT_EQ(cache->snapshot().size(), 1U);

    std::atomic<bool> release = false;
    cache->scheduleWrite([&](RenderingDataCache::Entries&) {
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    cache->scheduleUpdate([](RenderingDataCache::Entries&) {});
    std::atomic<bool> sawCancelled = false;
    cache->scheduleWrite([&](RenderingDataCache::Entries&) { sawCancelled = cache->isCancelled(); });
    release = true;
    (void)cache->snapshot();
    // The update lowered the flag when it ran; the write after it did not raise it again.
    EXPECT_FALSE(sawCancelled.load());
    EXPECT_FALSE(cache->isCancelled());
}

TEST(RenderingDataCacheTest, UpdatesQueuedForAReleasedCacheAreDropped)
{
    std::atomic<bool> ran = false;
    auto cache = std::make_shared<RenderingDataCache>();
    std::atomic<bool> release = false;
    const auto blocker = std::make_shared<RenderingDataCache>();
    blocker->scheduleUpdate([&](RenderingDataCache::Entries&) {
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    cache->scheduleUpdate([&](RenderingDataCache::Entries&) { ran = true; });
    cache.reset();
    release = true;
    EXPECT_TRUE(blocker->snapshot().empty());
    EXPECT_FALSE(ran.load());
}

} // namespace
