#include "Recording.hpp"

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::reactive {
namespace {

using testing::Recording;

// A source that counts its subscriptions and the live ones.
struct CountingSource {
    PublishSubject<int> subject;
    int subscriptions = 0;
    int live = 0;

    Observable<int> observable()
    {
        return Observable<int>::create([this](Observer<int> observer) {
            ++subscriptions;
            ++live;
            const auto inner = subject.asObservable().subscribe(observer);
            return Disposable::create([this, inner] {
                --live;
                inner.dispose();
            });
        });
    }
};

TEST(Replay, SubscribesOnConnectAndReplaysTheLatestValue)
{
    CountingSource source;
    const auto replayed = source.observable().replay(1);
    const Recording beforeConnect(replayed.asObservable());
    EXPECT_EQ(source.subscriptions, 0);
    const auto connection = replayed.connect();
    EXPECT_EQ(replayed.connect().isDisposed(), false);
    EXPECT_EQ(source.subscriptions, 1);
    source.subject.onNext(1);
    source.subject.onNext(2);
    const Recording late(replayed.asObservable());
    source.subject.onNext(3);
    EXPECT_EQ(beforeConnect.values(), (std::vector { 1, 2, 3 }));
    EXPECT_EQ(late.values(), (std::vector { 2, 3 }));

    connection.dispose();
    EXPECT_EQ(source.live, 0);
    source.subject.onNext(4);
    EXPECT_EQ(late.values(), (std::vector { 2, 3 }));
}

TEST(Replay, ASourceThatEmitsOnConnectIsReplayedToLaterSubscribers)
{
    const auto replayed = Observable<int>::create([](Observer<int> observer) {
        observer.onNext(7);
        return Disposable::empty();
    }).replay(1);
    replayed.connect();
    EXPECT_EQ(Recording(replayed.asObservable()).values(), std::vector { 7 });
}

TEST(Share, SharesOneSubscriptionWhileThereAreSubscribersAndReconnectsAfter)
{
    CountingSource source;
    const auto shared = source.observable().share();
    {
        const Recording first(shared);
        const Recording second(shared);
        EXPECT_EQ(source.subscriptions, 1);
        source.subject.onNext(1);
        EXPECT_EQ(first.values(), std::vector { 1 });
        EXPECT_EQ(second.values(), std::vector { 1 });
        first.subscription().dispose();
        EXPECT_EQ(source.live, 1);
        second.subscription().dispose();
        EXPECT_EQ(source.live, 0);
    }
    const Recording again(shared);
    EXPECT_EQ(source.subscriptions, 2);
    source.subject.onNext(2);
    EXPECT_EQ(again.values(), std::vector { 2 });
}

TEST(Share, AfterTheSourceEndsTheNextSubscriberStartsAFreshConnection)
{
    int subscriptions = 0;
    const auto shared = Observable<int>::create([&subscriptions](Observer<int> observer) {
        observer.onNext(++subscriptions);
        observer.onCompleted();
        return Disposable::empty();
    }).share();
    const Recording first(shared);
    const Recording second(shared);
    EXPECT_EQ(first.values(), std::vector { 1 });
    EXPECT_TRUE(first.completed());
    EXPECT_EQ(second.values(), std::vector { 2 });
}

// A shared stream's subscriptions hold the sharing state, and an operator downstream of it, or one that takes it
// as a trigger, holds its subscription from inside its own observer. Once the source is gone and nothing is
// disposed, every subscription's state must still be released.
TEST(Share, SubscribersAreReleasedWhenTheSourceGoesWithoutDisposing)
{
    struct Case {
        std::string name;
        std::function<Observable<int>(const Observable<int>& source, const Observable<int>& other)> chain;
    };
    const Case cases[] = {
        { "an operator after share",
            [](const auto& source, const auto&) { return source.share().map([](int v) { return v; }); } },
        { "a shared trigger of takeUntil",
            [](const auto& source, const auto& other) { return source.takeUntil(other.share()); } },
        { "a shared source of takeUntil",
            [](const auto& source, const auto& other) { return source.share().takeUntil(other); } },
    };
    for (const auto& c : cases) {
        auto token = std::make_shared<int>(0);
        const std::weak_ptr<int> released = token;
        Disposable subscription;
        {
            const PublishSubject<int> source;
            const PublishSubject<int> other;
            subscription = c.chain(source.asObservable(), other.asObservable()).subscribe([token](int) {});
            token.reset();
            source.onNext(1);
            EXPECT_FALSE(released.expired()) << c.name;
        }
        EXPECT_TRUE(released.expired()) << c.name;
    }
}

} // namespace
} // namespace platform::reactive
