#include "Recording.hpp"

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace platform::reactive {
namespace {

using testing::failure;
using testing::Recording;

TEST(Observable, CreationOperatorsEmitAndEndAsDefined)
{
    const Recording just(Observable<int>::just(7));
    EXPECT_EQ(just.values(), std::vector { 7 });
    EXPECT_TRUE(just.completed());

    const Recording empty(Observable<int>::empty());
    EXPECT_TRUE(empty.values().empty());
    EXPECT_TRUE(empty.completed());

    const Recording never(Observable<int>::never());
    EXPECT_FALSE(never.ended());

    const Recording error(Observable<int>::error(failure("broken")));
    EXPECT_EQ(error.error(), "broken");
    EXPECT_FALSE(error.completed());
}

TEST(Observable, NothingIsDeliveredAfterATerminalEvent)
{
    const auto source = Observable<int>::create([](Observer<int> observer) {
        observer.onNext(1);
        observer.onCompleted();
        observer.onNext(2);
        observer.onError(failure("late"));
        observer.onCompleted();
        return Disposable::empty();
    });
    const Recording recording(source);
    EXPECT_EQ(recording.values(), std::vector { 1 });
    EXPECT_TRUE(recording.completed());
    EXPECT_FALSE(recording.error());
}

TEST(Observable, EachSubscriptionRunsTheSubscribeFunctionAnew)
{
    int subscriptions = 0;
    const auto source = Observable<int>::create([&subscriptions](Observer<int> observer) {
        observer.onNext(++subscriptions);
        return Disposable::empty();
    });
    const auto copy = source;
    const Recording first(source);
    const Recording second(copy);
    EXPECT_EQ(first.values(), std::vector { 1 });
    EXPECT_EQ(second.values(), std::vector { 2 });
}

TEST(Observable, DisposingEndsDeliveryAndReleasesTheSource)
{
    std::optional<Observer<int>> captured;
    bool released = false;
    const auto source = Observable<int>::create([&](Observer<int> observer) {
        captured = observer;
        return Disposable::create([&released] { released = true; });
    });
    std::vector<int> seen;
    const auto subscription = source.subscribe([&seen](int value) { seen.push_back(value); });
    captured->onNext(1);
    subscription.dispose();
    captured->onNext(2);
    EXPECT_EQ(seen, std::vector { 1 });
    EXPECT_TRUE(released);
}

TEST(Observable, AnObserverCanDisposeItsOwnSubscriptionFromInsideOnNext)
{
    const PublishSubject<int> subject;
    std::vector<int> seen;
    auto subscription = std::make_shared<Disposable>();
    *subscription = subject.subscribe([&seen, subscription](int value) {
        seen.push_back(value);
        subscription->dispose();
    });
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_EQ(seen, std::vector { 1 });
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Observable, EndingWhileSubscribingReleasesTheSourceAtOnce)
{
    bool released = false;
    const auto source = Observable<int>::create([&released](Observer<int> observer) {
        observer.onCompleted();
        return Disposable::create([&released] { released = true; });
    });
    const auto subscription = source.subscribe([](int) {});
    EXPECT_TRUE(released);
    EXPECT_TRUE(subscription.isDisposed());
}

TEST(Observable, HandlersAreReleasedWhenTheStreamEnds)
{
    const PublishSubject<int> subject;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> weak = token;
    const auto subscription = subject.subscribe([token](int) {});
    token.reset();
    EXPECT_FALSE(weak.expired());
    subject.onCompleted();
    EXPECT_TRUE(weak.expired());
}

TEST(Observable, DroppingTheSourceOfALiveChainLeaksNothing)
{
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> weak = token;
    Disposable subscription;
    {
        const PublishSubject<int> subject;
        subscription = subject.asObservable()
                           .map([](int value) { return value + 1; })
                           .take(5)
                           .flatMapLatest([](int value) { return Observable<int>::just(value); })
                           .subscribe([token](int) {});
        token.reset();
        subject.onNext(1);
        EXPECT_FALSE(weak.expired());
    }
    // The subject is gone and the subscription was never disposed: nothing may keep the chain alive.
    EXPECT_TRUE(weak.expired());
    subscription.dispose();
}

} // namespace
} // namespace platform::reactive
