#include <platform/reactive/Disposable.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace platform::reactive {
namespace {

TEST(Disposable, RunsItsActionOnceAcrossCopies)
{
    int runs = 0;
    const auto disposable = Disposable::create([&runs] { ++runs; });
    const auto copy = disposable;
    EXPECT_FALSE(copy.isDisposed());
    copy.dispose();
    disposable.dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(disposable.isDisposed());
}

TEST(Disposable, DisposingFromInsideItsOwnActionDoesNotRecurse)
{
    int runs = 0;
    auto self = std::make_shared<Disposable>();
    *self = Disposable::create([&runs, weak = std::weak_ptr(self)] {
        ++runs;
        if (const auto again = weak.lock()) {
            again->dispose();
        }
    });
    self->dispose();
    EXPECT_EQ(runs, 1);
}

TEST(Disposable, ReleasesItsActionOnceDisposed)
{
    auto token = std::make_shared<int>(0);
    const auto disposable = Disposable::create([token] {});
    const std::weak_ptr<int> weak = token;
    token.reset();
    EXPECT_FALSE(weak.expired());
    disposable.dispose();
    EXPECT_TRUE(weak.expired());
}

TEST(DisposeBag, DisposesEverythingWhenDestroyedAndCanBeEmptiedEarly)
{
    int runs = 0;
    {
        DisposeBag bag;
        Disposable::create([&runs] { ++runs; }).disposed(bag);
        bag.insert(Disposable::create([&runs] { ++runs; }));
        bag.dispose();
        EXPECT_EQ(runs, 2);
        Disposable::create([&runs] { ++runs; }).disposed(bag);
    }
    EXPECT_EQ(runs, 3);
}

TEST(DisposeBag, AssigningANewBagDisposesWhatTheOldOneHeld)
{
    int oldRuns = 0;
    int movedRuns = 0;
    DisposeBag bag;
    Disposable::create([&oldRuns] { ++oldRuns; }).disposed(bag);
    DisposeBag replacement;
    Disposable::create([&movedRuns] { ++movedRuns; }).disposed(replacement);
    bag = std::move(replacement);
    EXPECT_EQ(oldRuns, 1);
    EXPECT_EQ(movedRuns, 0);
    bag.dispose();
    EXPECT_EQ(movedRuns, 1);
}

TEST(CompositeDisposable, DisposesMembersButNotRemovedOnesAndDisposesLateAdditionsAtOnce)
{
    int kept = 0;
    int removed = 0;
    int late = 0;
    const CompositeDisposable composite;
    composite.add(Disposable::create([&kept] { ++kept; }));
    const auto key = composite.add(Disposable::create([&removed] { ++removed; }));
    ASSERT_TRUE(key);
    composite.remove(*key);
    composite.asDisposable().dispose();
    EXPECT_TRUE(composite.isDisposed());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(composite.add(Disposable::create([&late] { ++late; })));
    EXPECT_EQ(late, 1);
}

TEST(SerialDisposable, ReplacingDisposesThePreviousAndSettingAfterDisposalDisposesAtOnce)
{
    int first = 0;
    int second = 0;
    int late = 0;
    const SerialDisposable serial;
    serial.set(Disposable::create([&first] { ++first; }));
    serial.set(Disposable::create([&second] { ++second; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    serial.dispose();
    EXPECT_EQ(second, 1);
    serial.set(Disposable::create([&late] { ++late; }));
    EXPECT_EQ(late, 1);
}

} // namespace
} // namespace platform::reactive
