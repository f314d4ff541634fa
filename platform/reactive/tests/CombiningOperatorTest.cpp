#include "Recording.hpp"

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace platform::reactive {
namespace {

using testing::failure;
using testing::Recording;
using testing::sequence;

TEST(Merge, InterleavesInArrivalOrderAndCompletesWhenAllHave)
{
    const PublishSubject<int> a;
    const PublishSubject<int> b;
    const Recording recording(Observable<int>::merge({ a.asObservable(), b.asObservable() }));
    a.onNext(1);
    b.onNext(2);
    a.onNext(3);
    a.onCompleted();
    EXPECT_FALSE(recording.completed());
    b.onNext(4);
    b.onCompleted();
    EXPECT_EQ(recording.values(), (std::vector { 1, 2, 3, 4 }));
    EXPECT_TRUE(recording.completed());
}

TEST(Merge, SubscribesInListOrderAndTheFirstErrorEndsEverything)
{
    const PublishSubject<int> live;
    const Recording ordered(
        Observable<int>::merge({ sequence<int>({ 1, 2 }), live.asObservable(), sequence<int>({ 3 }) }));
    EXPECT_EQ(ordered.values(), (std::vector { 1, 2, 3 }));
    EXPECT_FALSE(ordered.completed());

    const Recording failed(Observable<int>::merge({ live.asObservable(), Observable<int>::error(failure("x")) }));
    EXPECT_EQ(failed.error(), "x");
    live.onNext(9);
    EXPECT_EQ(failed.values(), std::vector<int> {});
}

TEST(Merge, OfNothingCompletesAtOnce)
{
    EXPECT_TRUE(Recording(Observable<int>::merge({})).completed());
}

TEST(FlatMap, MergesInnerStreamsAndWaitsForAllToComplete)
{
    const PublishSubject<int> outer;
    const PublishSubject<int> first;
    const PublishSubject<int> second;
    const Recording recording(outer.asObservable().flatMap(
        [&](int which) { return which == 1 ? first.asObservable() : second.asObservable(); }));
    outer.onNext(1);
    outer.onNext(2);
    first.onNext(10);
    second.onNext(20);
    first.onNext(11);
    outer.onCompleted();
    first.onCompleted();
    EXPECT_FALSE(recording.completed());
    second.onCompleted();
    EXPECT_EQ(recording.values(), (std::vector { 10, 20, 11 }));
    EXPECT_TRUE(recording.completed());
}

TEST(FlatMap, AnInnerErrorEndsTheWholeStream)
{
    const PublishSubject<int> outer;
    const PublishSubject<int> inner;
    const Recording recording(outer.asObservable().flatMap([&](int) { return inner.asObservable(); }));
    outer.onNext(1);
    inner.onError(failure("inner"));
    EXPECT_EQ(recording.error(), "inner");
    EXPECT_FALSE(outer.hasObservers());
}

TEST(FlatMapLatest, FollowsOnlyTheLatestInnerStream)
{
    const PublishSubject<int> outer;
    const PublishSubject<int> first;
    const PublishSubject<int> second;
    const Recording recording(outer.asObservable().flatMapLatest(
        [&](int which) { return which == 1 ? first.asObservable() : second.asObservable(); }));
    outer.onNext(1);
    first.onNext(10);
    outer.onNext(2);
    EXPECT_FALSE(first.hasObservers());
    first.onNext(11);
    second.onNext(20);
    outer.onCompleted();
    EXPECT_FALSE(recording.completed());
    second.onCompleted();
    EXPECT_EQ(recording.values(), (std::vector { 10, 20 }));
    EXPECT_TRUE(recording.completed());
}

TEST(FlatMapLatest, DisposingEndsTheSourceAndTheCurrentInner)
{
    const PublishSubject<int> outer;
    const PublishSubject<int> inner;
    const Recording recording(outer.asObservable().flatMapLatest([&](int) { return inner.asObservable(); }));
    outer.onNext(1);
    recording.subscription().dispose();
    EXPECT_FALSE(outer.hasObservers());
    EXPECT_FALSE(inner.hasObservers());
}

TEST(CombineLatest, EmitsOnceEverySourceHasAValueThenOnEachChange)
{
    const PublishSubject<int> numbers;
    const BehaviorSubject<std::string> names("a");
    const Recording recording(combineLatest(numbers.asObservable(), names.asObservable()));
    EXPECT_TRUE(recording.values().empty());
    numbers.onNext(1);
    names.onNext("b");
    numbers.onNext(2);
    using Pair = std::tuple<int, std::string>;
    EXPECT_EQ(recording.values(), (std::vector<Pair> { { 1, "a" }, { 1, "b" }, { 2, "b" } }));
}

TEST(CombineLatest, CombinesWithAFunctionAndOverAList)
{
    const BehaviorSubject<int> a(1);
    const BehaviorSubject<int> b(2);
    const Recording sums(
        Observable<int>::combineLatest(a.asObservable(), b.asObservable(), [](int x, int y) { return x + y; }));
    const Recording lists(combineLatest(std::vector { a.asObservable(), b.asObservable() }));
    b.onNext(5);
    EXPECT_EQ(sums.values(), (std::vector { 3, 6 }));
    EXPECT_EQ(lists.values(), (std::vector<std::vector<int>> { { 1, 2 }, { 1, 5 } }));
}

TEST(CombineLatest, CompletesWhenAllCompleteOrOneEndsWithoutAValue)
{
    const BehaviorSubject<int> a(1);
    const PublishSubject<int> b;
    const Recording waiting(combineLatest(a.asObservable(), b.asObservable()));
    a.onCompleted();
    EXPECT_FALSE(waiting.completed());
    b.onCompleted();
    EXPECT_TRUE(waiting.completed());

    const Recording hopeless(combineLatest(Observable<int>::never(), Observable<int>::empty()));
    EXPECT_TRUE(hopeless.completed());
}

TEST(WithLatestFrom, PairsEachValueWithTheLatestOfTheOtherAndDropsEarlierOnes)
{
    const PublishSubject<int> taps;
    const PublishSubject<std::string> text;
    const Recording recording(taps.asObservable().withLatestFrom(
        text.asObservable(), [](int tap, const std::string& value) { return value + std::to_string(tap); }));
    taps.onNext(1);
    text.onNext("a");
    text.onNext("b");
    taps.onNext(2);
    taps.onNext(3);
    text.onCompleted();
    taps.onNext(4);
    EXPECT_EQ(recording.values(), (std::vector<std::string> { "b2", "b3", "b4" }));
    taps.onCompleted();
    EXPECT_TRUE(recording.completed());
}

TEST(WithLatestFrom, WithoutAFunctionTakesTheOtherValue)
{
    const Recording recording(Observable<int>::just(1).withLatestFrom(Observable<std::string>::just("x")));
    EXPECT_EQ(recording.values(), std::vector<std::string> { "x" });
}

TEST(TakeUntil, MirrorsUntilTheTriggerEmitsThenCompletesAndLetsGo)
{
    const PublishSubject<int> source;
    const PublishSubject<int> trigger;
    const Recording recording(source.asObservable().takeUntil(trigger.asObservable()));
    source.onNext(1);
    trigger.onCompleted(); // completion alone is no trigger
    source.onNext(2);
    EXPECT_FALSE(recording.completed());

    const PublishSubject<int> stop;
    const Recording stopped(source.asObservable().takeUntil(stop.asObservable()));
    source.onNext(3);
    stop.onNext(0);
    source.onNext(4);
    EXPECT_EQ(stopped.values(), (std::vector { 3 }));
    EXPECT_TRUE(stopped.completed());
    EXPECT_FALSE(stop.hasObservers());
    EXPECT_EQ(recording.values(), (std::vector { 1, 2, 3, 4 }));
}

TEST(TakeUntil, ATriggerThatFiresAtOnceLetsNothingThrough)
{
    const Recording recording(sequence<int>({ 1, 2 }).takeUntil(Observable<int>::just(0)));
    EXPECT_TRUE(recording.values().empty());
    EXPECT_TRUE(recording.completed());
}

} // namespace
} // namespace platform::reactive
