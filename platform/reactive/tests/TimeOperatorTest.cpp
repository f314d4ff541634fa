#include "Recording.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::reactive {
namespace {

using namespace std::chrono_literals;
using async::MainQueue;
using testing::Recording;

// Lets the main queue's timers run for a while.
void runMainQueueFor(std::chrono::milliseconds duration)
{
    MainQueue::runUntil([] { return false; }, duration);
}

TEST(Debounce, EmitsOnlyAfterQuietAndFlushesOnCompletion)
{
    const PublishSubject<int> subject;
    const Recording recording(subject.asObservable().debounce(40ms));
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_TRUE(recording.values().empty());
    EXPECT_TRUE(MainQueue::runUntil([&] { return !recording.values().empty(); }, 10000ms));
    EXPECT_EQ(recording.values(), std::vector { 2 });

    subject.onNext(3);
    subject.onCompleted();
    EXPECT_EQ(recording.values(), (std::vector { 2, 3 }));
    EXPECT_TRUE(recording.completed());
    runMainQueueFor(80ms);
    EXPECT_EQ(recording.values(), (std::vector { 2, 3 }));
}

TEST(Debounce, DisposalCancelsThePendingValue)
{
    const PublishSubject<int> subject;
    const Recording recording(subject.asObservable().debounce(10ms));
    subject.onNext(1);
    recording.subscription().dispose();
    runMainQueueFor(50ms);
    EXPECT_TRUE(recording.values().empty());
}

TEST(Throttle, EmitsTheFirstAtOnceAndTheLatestOfEachPeriodAtItsEnd)
{
    const PublishSubject<int> subject;
    const Recording recording(subject.asObservable().throttle(60ms));
    subject.onNext(1);
    subject.onNext(2);
    subject.onNext(3);
    EXPECT_EQ(recording.values(), std::vector { 1 });
    EXPECT_TRUE(MainQueue::runUntil([&] { return recording.values().size() == 2; }, 10000ms));
    EXPECT_EQ(recording.values(), (std::vector { 1, 3 }));
    runMainQueueFor(150ms);
    EXPECT_EQ(recording.values(), (std::vector { 1, 3 }));
}

TEST(ObserveOn, DeliversEveryEventInOrderOnTheGivenQueue)
{
    async::SerialQueue queue("observe-on-test");
    std::mutex mutex;
    std::vector<int> values;
    bool allOnQueue = true;
    bool completed = false;
    const auto subscription = testing::sequence<int>({ 1, 2, 3 })
                                  .observeOn(queue)
                                  .subscribe(
                                      [&](int value) {
                                          std::lock_guard lock(mutex);
                                          allOnQueue = allOnQueue && queue.isCurrent();
                                          values.push_back(value);
                                      },
                                      {},
                                      [&] {
                                          std::lock_guard lock(mutex);
                                          completed = true;
                                      });
    async::sync(queue, [] {});
    std::lock_guard lock(mutex);
    EXPECT_EQ(values, (std::vector { 1, 2, 3 }));
    EXPECT_TRUE(allOnQueue);
    EXPECT_TRUE(completed);
}

TEST(ObserveOn, TheMainQueueDeliversLater)
{
    const Recording recording(Observable<int>::just(5).observeOn(async::mainQueue()));
    EXPECT_TRUE(recording.values().empty());
    MainQueue::drain();
    EXPECT_EQ(recording.values(), std::vector { 5 });
    EXPECT_TRUE(recording.completed());
}

} // namespace
} // namespace platform::reactive
