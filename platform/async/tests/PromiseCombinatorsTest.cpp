#include "AwaitPromise.hpp"

#include <platform/async/Promise.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using async_test::await;
using async_test::messageOf;
using async_test::promiseErrorOf;
using platform::async::Promise;
using platform::async::PromiseError;
using platform::async::PromiseException;
using platform::async::Resolver;

struct Pending {
    Pending()
    {
        auto [p, r] = Promise<int>::pending();
        promise = p;
        resolver = r;
    }
    Promise<int> promise = Promise<int>::resolved(0);
    std::optional<Resolver<int>> resolver;
};

TEST(PromiseAll, KeepsTheOrderOfThePromisesNotOfSettling)
{
    Pending first;
    Pending second;
    const auto all = Promise<int>::all({ first.promise, second.promise, Promise<int>::resolved(3) });
    second.resolver->fulfill(2);
    first.resolver->fulfill(1);
    EXPECT_EQ(await(all).value, (std::vector<int> { 1, 2, 3 }));
}

TEST(PromiseAll, RejectsWithTheFirstError)
{
    Pending neverSettled;
    const auto all = Promise<int>::all(
        { neverSettled.promise, Promise<int>::rejected(std::out_of_range("first")), Promise<int>::resolved(1) });
    EXPECT_EQ(messageOf(await(all).error), "first");
}

TEST(PromiseAll, OfNothingAndOfVoid)
{
    EXPECT_EQ(await(Promise<int>::all({})).value, std::vector<int>());
    EXPECT_TRUE(await(Promise<void>::all({ Promise<void>::resolved(), Promise<void>::resolved() })).value.has_value());
    EXPECT_TRUE(await(Promise<void>::all({})).value.has_value());
}

TEST(PromiseWhenAll, GathersValuesOfDifferentTypes)
{
    Pending later;
    const auto all
        = platform::async::whenAll(Promise<std::string>::resolved("text"), later.promise, Promise<void>::resolved());
    later.resolver->fulfill(2);
    const auto outcome = await(all);
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_EQ(std::get<0>(*outcome.value), "text");
    EXPECT_EQ(std::get<1>(*outcome.value), 2);

    const auto failed
        = platform::async::whenAll(later.promise, Promise<void>::rejected(std::out_of_range("void failed")));
    EXPECT_EQ(messageOf(await(failed).error), "void failed");
}

TEST(PromiseAny, FulfilsWithTheFirstValue)
{
    Pending slow;
    const auto any = Promise<int>::any(
        { Promise<int>::rejected(std::out_of_range("no")), slow.promise, Promise<int>::resolved(5) });
    EXPECT_EQ(await(any).value, 5);
}

TEST(PromiseAny, RejectsWithEveryErrorWhenAllFail)
{
    const auto any = Promise<int>::any(
        { Promise<int>::rejected(std::out_of_range("one")), Promise<int>::rejected(std::out_of_range("two")) });
    const auto error = await(any).error;
    ASSERT_EQ(promiseErrorOf(error), PromiseError::allRejected);
    try {
        std::rethrow_exception(error);
    } catch (const PromiseException& exception) {
        ASSERT_EQ(exception.causes().size(), 2U);
        EXPECT_EQ(messageOf(exception.causes()[0]), "one");
        EXPECT_EQ(messageOf(exception.causes()[1]), "two");
    }
}

TEST(PromiseRace, SettlesLikeTheFirstToSettle)
{
    Pending slow;
    EXPECT_EQ(
        messageOf(await(Promise<int>::race({ slow.promise, Promise<int>::rejected(std::out_of_range("fast")) })).error),
        "fast");
    EXPECT_EQ(await(Promise<int>::race({ slow.promise, Promise<int>::resolved(4) })).value, 4);
}

TEST(PromiseCombinators, AnyAndRaceOfNothingAreRejected)
{
    EXPECT_EQ(promiseErrorOf(await(Promise<int>::any({})).error), PromiseError::noPromises);
    EXPECT_EQ(promiseErrorOf(await(Promise<int>::race({})).error), PromiseError::noPromises);
}

TEST(PromiseDelay, FulfilsAfterTheDelay)
{
    // Only the lower bound is certain: on a busy machine the delay may be over before the next line runs.
    const auto start = std::chrono::steady_clock::now();
    const auto delayed = platform::async::delay(30ms);
    EXPECT_TRUE(await(delayed).value.has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms);
}

TEST(PromiseDelay, PassesTheValueOnLaterAndErrorsAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    const auto delayed = Promise<int>::resolved(6).delay(20ms);
    EXPECT_EQ(await(delayed).value, 6);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 15ms);
    const auto failed = Promise<int>::rejected(std::out_of_range("now")).delay(1h);
    EXPECT_TRUE(failed.isRejected());
}

TEST(PromiseTimeout, RejectsWhenTooSlowAndPassesOnInTime)
{
    Pending never;
    EXPECT_EQ(promiseErrorOf(await(never.promise.timeout(20ms)).error), PromiseError::timedOut);
    EXPECT_EQ(await(Promise<int>::resolved(3).timeout(10s)).value, 3);
    EXPECT_EQ(messageOf(await(Promise<int>::rejected(std::out_of_range("own error")).timeout(10s)).error), "own error");
}

} // namespace
