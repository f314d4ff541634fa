#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/async/Semaphore.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::async::ConcurrentQueue;
using platform::async::MainQueue;
using platform::async::Queue;
using platform::async::QueueSpecificKey;
using platform::async::Semaphore;
using platform::async::SerialQueue;
using platform::async::sync;

// Counts how many items run at the same time.
class OverlapMeter {
public:
    // Returns how many run now, this one included.
    int enter()
    {
        const int now = ++running_;
        int seen = most_.load();
        while (now > seen && !most_.compare_exchange_weak(seen, now)) { }
        return now;
    }
    void leave() { --running_; }
    [[nodiscard]] int most() const { return most_; }

private:
    std::atomic<int> running_ { 0 };
    std::atomic<int> most_ { 0 };
};

TEST(SerialQueue, RunsOneItemAtATimeInOrder)
{
    SerialQueue queue("serial");
    OverlapMeter meter;
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) {
        queue.async([&, i] {
            meter.enter();
            order.push_back(i);
            std::this_thread::yield();
            meter.leave();
        });
    }
    sync(queue, [] {});
    EXPECT_EQ(meter.most(), 1);
    ASSERT_EQ(order.size(), 100U);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(queue.label(), "serial");
}

TEST(SerialQueue, KnowsWhenItIsCurrent)
{
    SerialQueue queue;
    SerialQueue other;
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_TRUE(sync(queue, [&queue] { return queue.isCurrent(); }));
    EXPECT_FALSE(sync(other, [&queue] { return queue.isCurrent(); }));
    EXPECT_FALSE(sync(queue, [] { return MainQueue::isCurrent(); }));
}

TEST(SerialQueue, CopiesAreTheSameQueue)
{
    SerialQueue queue;
    const SerialQueue copy = queue;
    EXPECT_TRUE(sync(queue, [&copy] { return copy.isCurrent(); }));
}

TEST(SerialQueue, QueuedWorkRunsAfterTheLastHandleIsGone)
{
    Semaphore done;
    {
        SerialQueue queue;
        queue.async([] { std::this_thread::sleep_for(5ms); });
        queue.async([&done] { done.signal(); });
    }
    EXPECT_TRUE(done.waitFor(10s));
}

TEST(SerialQueue, WorkThatThrowsDoesNotStopTheQueue)
{
    SerialQueue queue;
    queue.async([] { throw std::runtime_error("failed on purpose"); });
    EXPECT_EQ(sync(queue, [] { return 7; }), 7);
}

TEST(SerialQueue, DelayedWorkRunsOnTheQueue)
{
    SerialQueue queue;
    Semaphore done;
    std::atomic<bool> onQueue { false };
    queue.asyncAfter(10ms, [&] {
        onQueue = queue.isCurrent();
        done.signal();
    });
    ASSERT_TRUE(done.waitFor(10s));
    EXPECT_TRUE(onQueue);
}

TEST(SerialQueue, BlockedWorkDoesNotStarveOtherQueues)
{
    // More queues blocked at once than there are processors: each waits for work on another queue.
    constexpr int queueCount = 32;
    std::vector<SerialQueue> waiting(queueCount);
    std::vector<SerialQueue> signalling(queueCount);
    Semaphore finished;
    std::vector<std::unique_ptr<Semaphore>> gates;
    for (int i = 0; i < queueCount; ++i) {
        gates.push_back(std::make_unique<Semaphore>());
    }
    for (int i = 0; i < queueCount; ++i) {
        waiting[i].async([&, i] {
            gates[i]->wait();
            finished.signal();
        });
    }
    for (int i = 0; i < queueCount; ++i) {
        signalling[i].async([&, i] { gates[i]->signal(); });
    }
    for (int i = 0; i < queueCount; ++i) {
        ASSERT_TRUE(finished.waitFor(10s));
    }
}

TEST(Sync, ReturnsTheResultAndPassesOnExceptions)
{
    SerialQueue queue;
    EXPECT_EQ(sync(queue, [] { return std::string("done"); }), "done");
    EXPECT_THROW(sync(queue, []() -> int { throw std::out_of_range("failed on purpose"); }), std::out_of_range);
}

TEST(Sync, OnTheCurrentQueueRunsAtOnce)
{
    SerialQueue queue;
    const int result = sync(queue, [&queue] { return sync(queue, [] { return 3; }) + 1; });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(sync(platform::async::mainQueue(), [] { return 5; }), 5);
}

TEST(Sync, OnTheMainQueueFromAnotherThread)
{
    std::atomic<bool> onMain { false };
    std::atomic<bool> finished { false };
    std::thread worker([&] {
        onMain = sync(platform::async::mainQueue(), [] { return MainQueue::isCurrent(); });
        finished = true;
    });
    EXPECT_TRUE(MainQueue::runUntil([&finished] { return finished.load(); }, 10s));
    worker.join();
    EXPECT_TRUE(onMain);
}

TEST(ConcurrentQueue, RunsItemsAtTheSameTime)
{
    ConcurrentQueue queue("concurrent", 2);
    EXPECT_EQ(queue.width(), 2U);
    // Each item waits for the other, which can only finish if both run at once.
    Semaphore first;
    Semaphore second;
    Semaphore done;
    std::atomic<bool> bothMet { true };
    queue.async([&] {
        second.signal();
        bothMet = bothMet && first.waitFor(10s);
        done.signal();
    });
    queue.async([&] {
        first.signal();
        bothMet = bothMet && second.waitFor(10s);
        done.signal();
    });
    ASSERT_TRUE(done.waitFor(20s));
    ASSERT_TRUE(done.waitFor(20s));
    EXPECT_TRUE(bothMet);
}

TEST(ConcurrentQueue, NeverRunsMoreThanItsWidth)
{
    ConcurrentQueue queue("limited", 3);
    OverlapMeter meter;
    for (int i = 0; i < 60; ++i) {
        queue.async([&meter] {
            meter.enter();
            std::this_thread::sleep_for(1ms);
            meter.leave();
        });
    }
    queue.syncBarrier([] {});
    EXPECT_LE(meter.most(), 3);
    EXPECT_GE(meter.most(), 1);
}

TEST(ConcurrentQueue, BarrierRunsAloneBetweenEarlierAndLaterItems)
{
    ConcurrentQueue queue("barrier", 4);
    OverlapMeter meter;
    std::atomic<int> finishedBefore { 0 };
    std::atomic<int> startedAfterEarly { 0 };
    int beforeAtBarrier = -1;
    int runningWithBarrier = -1;
    std::atomic<bool> barrierDone { false };
    for (int i = 0; i < 20; ++i) {
        queue.async([&] {
            meter.enter();
            std::this_thread::sleep_for(1ms);
            ++finishedBefore;
            meter.leave();
        });
    }
    queue.asyncBarrier([&] {
        runningWithBarrier = meter.enter();
        beforeAtBarrier = finishedBefore;
        std::this_thread::sleep_for(5ms);
        meter.leave();
        barrierDone = true;
    });
    for (int i = 0; i < 20; ++i) {
        queue.async([&] {
            if (!barrierDone) {
                ++startedAfterEarly;
            }
        });
    }
    queue.syncBarrier([] {});
    EXPECT_EQ(beforeAtBarrier, 20);
    EXPECT_EQ(runningWithBarrier, 1);
    EXPECT_EQ(startedAfterEarly, 0);
    EXPECT_LE(meter.most(), 4);
}

TEST(ConcurrentQueue, SharedDataReadConcurrentlyWrittenWithBarriers)
{
    ConcurrentQueue queue("reader-writer");
    std::vector<int> values;
    std::atomic<int> tornReads { 0 };
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0) {
            queue.asyncBarrier([&values] {
                values.push_back(static_cast<int>(values.size()));
                values.push_back(static_cast<int>(values.size()));
            });
        } else {
            queue.async([&] {
                if (values.size() % 2 != 0) {
                    ++tornReads;
                }
            });
        }
    }
    EXPECT_EQ(queue.syncBarrier([&values] { return values.size(); }), 40U);
    EXPECT_EQ(tornReads, 0);
}

TEST(QueueSpecific, ValuesBelongToTheQueueThatRuns)
{
    const QueueSpecificKey<std::string> key;
    const QueueSpecificKey<std::string> otherKey;
    SerialQueue marked;
    SerialQueue unmarked;
    marked.setSpecific(key, std::optional<std::string>("marked"));

    EXPECT_EQ(sync(marked, [&key] { return Queue::currentSpecific(key); }), "marked");
    EXPECT_EQ(sync(marked, [&otherKey] { return Queue::currentSpecific(otherKey); }), std::nullopt);
    EXPECT_EQ(sync(unmarked, [&key] { return Queue::currentSpecific(key); }), std::nullopt);
    EXPECT_EQ(Queue::currentSpecific(key), std::nullopt);
    std::optional<std::string> onPlainThread = "unset";
    std::thread([&] { onPlainThread = Queue::currentSpecific(key); }).join();
    EXPECT_EQ(onPlainThread, std::nullopt);

    marked.setSpecific(key, std::optional<std::string>());
    EXPECT_EQ(sync(marked, [&key] { return Queue::currentSpecific(key); }), std::nullopt);
}

TEST(QueueSpecific, MainQueueValuesAreSeenOnTheMainThread)
{
    const QueueSpecificKey<int> key;
    platform::async::mainQueue().setSpecific(key, std::optional<int>(42));
    EXPECT_EQ(Queue::currentSpecific(key), 42);
    SerialQueue background;
    EXPECT_EQ(sync(background, [&key] { return Queue::currentSpecific(key); }), std::nullopt);
    platform::async::mainQueue().setSpecific(key, std::optional<int>());
}

} // namespace
