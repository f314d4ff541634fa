#include "Recording.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Scheduler.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::reactive {
namespace {

using namespace std::chrono_literals;
using testing::Recording;

TEST(VirtualTimeScheduler, RunsDueActionsInTimeOrderWithTheClockAtEach)
{
    VirtualTimeScheduler scheduler;
    std::vector<std::pair<char, std::int64_t>> ran;
    const auto note = [&](char name) { return [&, name] { ran.emplace_back(name, scheduler.now().count()); }; };
    scheduler.scheduleAfter(300ms, note('c'));
    scheduler.scheduleAfter(100ms, note('a'));
    scheduler.scheduleAfter(100ms, note('b'));
    scheduler.scheduleAfter(500ms, note('x')).dispose();
    scheduler.scheduleAfter(400ms, note('d'));
    scheduler.advanceBy(300ms);
    EXPECT_EQ(ran, (std::vector<std::pair<char, std::int64_t>> { { 'a', 100 }, { 'b', 100 }, { 'c', 300 } }));
    scheduler.advanceBy(1000ms);
    EXPECT_EQ(ran.back(), (std::pair<char, std::int64_t> { 'd', 400 }));
    EXPECT_EQ(ran.size(), 4U);
    EXPECT_EQ(scheduler.now(), 1300ms);
}

TEST(Interval, CountsOncePerPeriodFromOnePeriodAfterSubscription)
{
    VirtualTimeScheduler scheduler;
    const Recording recording(interval(1000ms, scheduler));
    scheduler.advanceBy(999ms);
    EXPECT_TRUE(recording.values().empty());
    scheduler.advanceBy(1ms);
    EXPECT_EQ(recording.values(), std::vector<std::int64_t> { 0 });
    scheduler.advanceBy(2500ms);
    EXPECT_EQ(recording.values(), (std::vector<std::int64_t> { 0, 1, 2 }));
    EXPECT_FALSE(recording.ended());
    recording.subscription().dispose();
    scheduler.advanceBy(5000ms);
    EXPECT_EQ(recording.values().size(), 3U);
}

TEST(Interval, TakeAndTakeUntilEndIt)
{
    VirtualTimeScheduler scheduler;
    const PublishSubject<Unit> stop;
    const Recording taken(interval(1000ms, scheduler).take(2));
    const Recording stopped(interval(1000ms, scheduler).takeUntil(stop.asObservable()));
    scheduler.advanceBy(1500ms);
    stop.onNext(Unit {});
    scheduler.advanceBy(5000ms);
    EXPECT_EQ(taken.values(), (std::vector<std::int64_t> { 0, 1 }));
    EXPECT_TRUE(taken.completed());
    EXPECT_EQ(stopped.values(), std::vector<std::int64_t> { 0 });
    EXPECT_TRUE(stopped.completed());
}

TEST(Interval, RunsWithoutAnyoneHoldingTheSubscription)
{
    VirtualTimeScheduler scheduler;
    std::vector<std::int64_t> values;
    (void)interval(10ms, scheduler).take(3).subscribe([&](std::int64_t value) { values.push_back(value); });
    scheduler.advanceBy(100ms);
    EXPECT_EQ(values, (std::vector<std::int64_t> { 0, 1, 2 }));
}

TEST(Interval, ReleasesTheWholeChainWhenTheSchedulerDropsTheWaitingTick)
{
    // A countdown still running when its scheduler goes (a window closed mid-count): the operators downstream
    // and what their handlers hold must go with the dropped tick.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    {
        VirtualTimeScheduler scheduler;
        const PublishSubject<Unit> cancel;
        (void)interval(1000ms, scheduler)
            .take(3)
            .takeUntil(cancel.asObservable())
            .subscribe([held = std::move(held)](std::int64_t) { });
        scheduler.advanceBy(1500ms);
    }
    EXPECT_TRUE(watch.expired());
}

TEST(Interval, OnTheMainScheduler)
{
    const Recording recording(interval(5ms, MainScheduler::instance()).take(3));
    EXPECT_TRUE(async::MainQueue::runUntil([&] { return recording.completed(); }, 10000ms));
    EXPECT_EQ(recording.values(), (std::vector<std::int64_t> { 0, 1, 2 }));
}

} // namespace
} // namespace platform::reactive
