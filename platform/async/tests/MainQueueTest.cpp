#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::async::MainQueue;

TEST(MainQueue, RunsLaterInTheOrderQueued)
{
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        MainQueue::async([&order, i] { order.push_back(i); });
    }
    EXPECT_TRUE(order.empty());
    MainQueue::drain();
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TEST(MainQueue, DrainRunsWorkQueuedWhileDraining)
{
    std::vector<int> order;
    MainQueue::async([&order] {
        order.push_back(1);
        MainQueue::async([&order] { order.push_back(3); });
    });
    MainQueue::async([&order] { order.push_back(2); });
    MainQueue::drain();
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
}

TEST(MainQueue, EventLoopRunsQueuedWork)
{
    bool ran = false;
    MainQueue::async([&ran] { ran = true; });
    for (int i = 0; i < 1000 && !ran; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ran);
}

TEST(MainQueue, IsCurrentOnlyOnTheApplicationThread)
{
    EXPECT_TRUE(MainQueue::isCurrent());
    bool onOtherThread = true;
    std::thread([&onOtherThread] { onOtherThread = MainQueue::isCurrent(); }).join();
    EXPECT_FALSE(onOtherThread);
}

TEST(MainQueue, WorkFromOtherThreadsRunsOnTheMainThreadInEachThreadsOrder)
{
    constexpr int threadCount = 4;
    constexpr int itemsPerThread = 200;
    std::vector<std::vector<int>> seen(threadCount);
    std::atomic<int> offMainThread { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < itemsPerThread; ++i) {
                MainQueue::async([&, t, i] {
                    if (!MainQueue::isCurrent()) {
                        ++offMainThread;
                    }
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    MainQueue::drain();
    EXPECT_EQ(offMainThread, 0);
    for (const auto& items : seen) {
        ASSERT_EQ(items.size(), static_cast<std::size_t>(itemsPerThread));
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    }
}

TEST(MainQueue, DelayedWorkRunsAfterWorkQueuedAtOnce)
{
    std::vector<int> order;
    MainQueue::asyncAfter(30ms, [&order] { order.push_back(2); });
    MainQueue::async([&order] { order.push_back(1); });
    std::thread([&order] { MainQueue::asyncAfter(10ms, [&order] { order.push_back(3); }); }).join();
    EXPECT_TRUE(MainQueue::runUntil([&order] { return order.size() == 3; }, 10s));
    ASSERT_EQ(order.size(), 3U);
    EXPECT_EQ(order.front(), 1);
}

TEST(MainQueue, DelayedWorkWaitsAtLeastItsDelay)
{
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ranAt;
    bool ran = false;
    MainQueue::asyncAfter(50ms, [&] {
        ranAt = std::chrono::steady_clock::now();
        ran = true;
    });
    ASSERT_TRUE(MainQueue::runUntil([&ran] { return ran; }, 10s));
    // Timers may round to the millisecond; anything near the delay shows the work was not run at once.
    EXPECT_GE(ranAt - start, 40ms);
}

TEST(MainQueue, WorkThatThrowsDoesNotStopTheQueue)
{
    bool ranAfter = false;
    MainQueue::async([] { throw std::runtime_error("failed on purpose"); });
    MainQueue::async([&ranAfter] { ranAfter = true; });
    MainQueue::drain();
    EXPECT_TRUE(ranAfter);
}

TEST(MainQueue, RunUntilGivesUpAfterTheTimeout)
{
    EXPECT_FALSE(MainQueue::runUntil([] { return false; }, 20ms));
}

} // namespace
