#include "Recording.hpp"

#include <platform/reactive/Relays.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::reactive {
namespace {

using testing::failure;
using testing::Recording;

TEST(PublishSubject, DeliversOnlyLaterEventsAndEndsLateSubscribersAtOnce)
{
    const PublishSubject<int> subject;
    subject.onNext(1);
    const Recording early(subject.asObservable());
    subject.onNext(2);
    subject.onCompleted();
    subject.onNext(3);
    const Recording late(subject.asObservable());
    EXPECT_EQ(early.values(), std::vector { 2 });
    EXPECT_TRUE(early.completed());
    EXPECT_TRUE(late.values().empty());
    EXPECT_TRUE(late.completed());
}

TEST(BehaviorSubject, GivesItsCurrentValueFirstAndTracksValue)
{
    const BehaviorSubject<std::string> subject("initial");
    EXPECT_EQ(subject.value(), "initial");
    const Recording first(subject.asObservable());
    subject.onNext("next");
    const Recording second(subject.asObservable());
    EXPECT_EQ(subject.value(), "next");
    EXPECT_EQ(first.values(), (std::vector<std::string> { "initial", "next" }));
    EXPECT_EQ(second.values(), (std::vector<std::string> { "next" }));

    subject.onError(failure("gone"));
    const Recording afterEnd(subject.asObservable());
    EXPECT_TRUE(afterEnd.values().empty());
    EXPECT_EQ(afterEnd.error(), "gone");
}

TEST(ReplaySubject, ReplaysItsBufferAlsoAfterTheEnd)
{
    const ReplaySubject<int> subject(2);
    subject.onNext(1);
    subject.onNext(2);
    subject.onNext(3);
    const Recording live(subject.asObservable());
    subject.onNext(4);
    subject.onCompleted();
    const Recording afterEnd(subject.asObservable());
    EXPECT_EQ(live.values(), (std::vector { 2, 3, 4 }));
    EXPECT_EQ(afterEnd.values(), (std::vector { 3, 4 }));
    EXPECT_TRUE(afterEnd.completed());
}

TEST(Subjects, AnEventEmittedFromInsideAnObserverReachesEveryObserverInOrder)
{
    const PublishSubject<int> subject;
    std::vector<std::string> log;
    const auto first = subject.subscribe([&](int value) {
        log.push_back("first " + std::to_string(value));
        if (value == 1) {
            subject.onNext(2);
        }
    });
    const auto second = subject.subscribe([&](int value) { log.push_back("second " + std::to_string(value)); });
    subject.onNext(1);
    EXPECT_EQ(log, (std::vector<std::string> { "first 1", "second 1", "first 2", "second 2" }));
}

TEST(Subjects, ObserversMaySubscribeAndDisposeOthersDuringADelivery)
{
    const BehaviorSubject<int> subject(0);
    std::vector<std::string> log;
    Disposable victim;
    std::optional<Recording<int>> joiner;
    const auto actor = subject.subscribe([&](int value) {
        if (value == 1) {
            victim.dispose();
            joiner.emplace(subject.asObservable());
        }
    });
    victim = subject.subscribe([&](int value) { log.push_back("victim " + std::to_string(value)); });
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_EQ(log, (std::vector<std::string> { "victim 0" }));
    // The joiner gets the current value at once, then only later events.
    EXPECT_EQ(joiner->values(), (std::vector { 1, 2 }));
}

TEST(Subjects, CompletingFromInsideAnObserverEndsAfterTheCurrentDelivery)
{
    const PublishSubject<int> subject;
    const auto closer = subject.subscribe([&](int) {
        subject.onCompleted();
        subject.onNext(99);
    });
    const Recording other(subject.asObservable());
    subject.onNext(1);
    EXPECT_EQ(other.values(), std::vector { 1 });
    EXPECT_TRUE(other.completed());
}

TEST(Subjects, ConcurrentEmittersAreSerialisedAndLoseNothing)
{
    const PublishSubject<int> subject;
    std::atomic<int> inside { 0 };
    std::atomic<bool> overlapped { false };
    int received = 0;
    const auto subscription = subject.subscribe([&](int) {
        if (inside.fetch_add(1) != 0) {
            overlapped = true;
        }
        ++received;
        inside.fetch_sub(1);
    });
    constexpr int threads = 4;
    constexpr int perThread = 2000;
    std::vector<std::thread> emitters;
    for (int t = 0; t < threads; ++t) {
        emitters.emplace_back([&subject] {
            for (int i = 0; i < perThread; ++i) {
                subject.onNext(i);
            }
        });
    }
    for (auto& emitter : emitters) {
        emitter.join();
    }
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(received, threads * perThread);
}

TEST(Subjects, SubscribingAndDisposingFromOtherThreadsDuringEmissionIsSafe)
{
    const PublishSubject<int> subject;
    std::atomic<bool> running { true };
    std::thread churn([&] {
        while (running) {
            const auto subscription = subject.subscribe([](int) {});
            subscription.dispose();
        }
    });
    for (int i = 0; i < 20000; ++i) {
        subject.onNext(i);
    }
    running = false;
    churn.join();
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Relays, AcceptValuesAndNeverEnd)
{
    const BehaviorRelay<bool> flag(false);
    const Recording recording(flag.asObservable());
    flag.accept(true);
    EXPECT_TRUE(flag.value());
    EXPECT_EQ(recording.values(), (std::vector { false, true }));

    const PublishRelay<int> events;
    const Recording eventRecording(events.asObservable());
    events.accept(3);
    EXPECT_EQ(eventRecording.values(), std::vector { 3 });
    EXPECT_FALSE(eventRecording.ended());
}

} // namespace
} // namespace platform::reactive
