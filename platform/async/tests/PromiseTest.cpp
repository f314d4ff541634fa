#include "AwaitPromise.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/async/Queue.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using async_test::await;
using async_test::messageOf;
using async_test::promiseErrorOf;
using platform::async::MainQueue;
using platform::async::Promise;
using platform::async::PromiseError;
using platform::async::SerialQueue;

struct DiskFull : std::runtime_error {
    DiskFull()
        : std::runtime_error("disk full")
    {
    }
};

TEST(Promise, ThenTransformsValuesAndFollowsReturnedPromises)
{
    const auto result = Promise<int>::resolved(20)
                            .then([](int value) { return value + 1; })
                            .then([](int value) { return Promise<int>::resolved(value * 2); })
                            .then([](int value) { return std::to_string(value); });
    EXPECT_EQ(await(result).value, "42");
}

TEST(Promise, VoidPromisesChain)
{
    int steps = 0;
    const auto result = Promise<void>::resolved()
                            .then([&steps] { ++steps; })
                            .then([&steps] { return Promise<int>::resolved(++steps); })
                            .then([&steps](int) { ++steps; });
    const auto outcome = await(result);
    EXPECT_TRUE(outcome.settled);
    EXPECT_TRUE(outcome.value.has_value());
    EXPECT_EQ(steps, 3);
}

TEST(Promise, HandlersMayIgnoreTheValue)
{
    const auto result = Promise<int>::resolved(1).then([] { return 2; });
    EXPECT_EQ(await(result).value, 2);
}

TEST(Promise, HandlersNeverRunInsideTheCallThatAddsThem)
{
    bool ran = false;
    Promise<int>::resolved(1).then([&ran](int) { ran = true; });
    EXPECT_FALSE(ran);
    MainQueue::drain();
    EXPECT_TRUE(ran);
}

TEST(Promise, HandlersRunOnTheMainQueueByDefault)
{
    auto [promise, resolver] = Promise<int>::pending();
    bool onMain = false;
    const auto done = promise.then([&onMain](int) { onMain = MainQueue::isCurrent(); });
    std::thread([resolver = resolver] { resolver.fulfill(1); }).join();
    await(done);
    EXPECT_TRUE(onMain);
}

TEST(Promise, HandlersRunOnTheQueueGiven)
{
    SerialQueue queue;
    std::atomic<bool> onQueue { false };
    const auto done = Promise<int>::resolved(1).then(queue, [&](int) { onQueue = queue.isCurrent(); });
    await(done);
    EXPECT_TRUE(onQueue);
}

TEST(Promise, AnErrorSkipsThenAndReachesCatch)
{
    bool skipped = true;
    std::string caught;
    const auto done = Promise<int>::rejected(DiskFull())
                          .then([&skipped](int value) {
                              skipped = false;
                              return value;
                          })
                          .catchError([&caught](std::exception_ptr error) { caught = messageOf(error); });
    EXPECT_TRUE(await(done).value.has_value());
    EXPECT_TRUE(skipped);
    EXPECT_EQ(caught, "disk full");
}

TEST(Promise, AThrowingHandlerRejectsWithItsError)
{
    const auto result = Promise<int>::resolved(1).then([](int) -> int { throw DiskFull(); });
    const auto outcome = await(result);
    EXPECT_EQ(messageOf(outcome.error), "disk full");
}

TEST(Promise, TypedCatchHandlesOnlyItsErrorType)
{
    bool handled = false;
    const auto matching
        = Promise<int>::rejected(DiskFull()).catchError<DiskFull>([&handled](const DiskFull&) { handled = true; });
    EXPECT_TRUE(await(matching).value.has_value());
    EXPECT_TRUE(handled);

    bool wronglyHandled = false;
    const auto other = Promise<int>::rejected(std::out_of_range("elsewhere"))
                           .catchError<DiskFull>([&wronglyHandled](const DiskFull&) { wronglyHandled = true; });
    EXPECT_EQ(messageOf(await(other).error), "elsewhere");
    EXPECT_FALSE(wronglyHandled);
}

TEST(Promise, CatchIsFulfilledWhenThereWasNoError)
{
    bool called = false;
    const auto done = Promise<int>::resolved(3).catchError([&called](std::exception_ptr) { called = true; });
    EXPECT_TRUE(await(done).value.has_value());
    EXPECT_FALSE(called);
}

TEST(Promise, RecoverTurnsErrorsIntoValues)
{
    EXPECT_EQ(await(Promise<int>::rejected(DiskFull()).recover([](std::exception_ptr) { return 7; })).value, 7);
    EXPECT_EQ(await(Promise<int>::rejected(DiskFull()).recover<DiskFull>([](const DiskFull&) {
        return Promise<int>::resolved(8);
    })).value,
        8);
    EXPECT_EQ(await(Promise<int>::resolved(1).recover([](std::exception_ptr) { return 9; })).value, 1);
    const auto passedOn
        = Promise<int>::rejected(std::out_of_range("elsewhere")).recover<DiskFull>([](const DiskFull&) { return 0; });
    EXPECT_EQ(messageOf(await(passedOn).error), "elsewhere");
    EXPECT_TRUE(await(Promise<void>::rejected(DiskFull()).recover([](std::exception_ptr) {})).value.has_value());
}

TEST(Promise, FinallyRunsEitherWayAndKeepsTheOutcome)
{
    int runs = 0;
    EXPECT_EQ(await(Promise<int>::resolved(5).finally([&runs] { ++runs; })).value, 5);
    EXPECT_EQ(messageOf(await(Promise<int>::rejected(DiskFull()).finally([&runs] { ++runs; })).error), "disk full");
    EXPECT_EQ(runs, 2);
    const auto failing = Promise<int>::resolved(5).finally([] { throw std::out_of_range("cleanup failed"); });
    EXPECT_EQ(messageOf(await(failing).error), "cleanup failed");
}

TEST(Promise, ExecutorSettlesOnceWithTheFirstOutcome)
{
    const Promise<int> promise([](auto resolve, auto reject) {
        resolve(1);
        resolve(2);
        reject(std::make_exception_ptr(DiskFull()));
    });
    EXPECT_TRUE(promise.isFulfilled());
    EXPECT_EQ(await(promise).value, 1);
}

TEST(Promise, ExecutorThatThrowsRejects)
{
    const Promise<void> promise([](auto, auto) { throw DiskFull(); });
    EXPECT_EQ(messageOf(await(promise).error), "disk full");
}

TEST(Promise, SettlingFromAnotherThreadLater)
{
    const Promise<std::string> promise([](auto resolve, auto) {
        std::thread([resolve] {
            std::this_thread::sleep_for(5ms);
            resolve("later");
        }).detach();
    });
    EXPECT_EQ(await(promise).value, "later");
}

TEST(Promise, AbandonedPromisesAreRejected)
{
    const Promise<int> dropped([](auto, auto) {});
    EXPECT_EQ(promiseErrorOf(await(dropped).error), PromiseError::abandoned);

    auto pending = Promise<void>::pending();
    const auto promise = pending.first;
    EXPECT_TRUE(promise.isPending());
    pending = Promise<void>::pending();
    EXPECT_EQ(promiseErrorOf(await(promise).error), PromiseError::abandoned);
}

TEST(Promise, RejectingWithoutAnErrorStillRejects)
{
    const auto promise = Promise<int>::rejected(std::exception_ptr());
    EXPECT_TRUE(promise.isRejected());
    EXPECT_NE(await(promise).error, nullptr);
}

TEST(Promise, ResolverCanFollowAnotherPromise)
{
    auto [promise, resolver] = Promise<int>::pending();
    auto [source, sourceResolver] = Promise<int>::pending();
    resolver.resolve(source);
    EXPECT_TRUE(promise.isPending());
    sourceResolver.fulfill(11);
    EXPECT_EQ(await(promise).value, 11);
}

} // namespace
