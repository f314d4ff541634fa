#include <Common/NotificationCenter.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace common {
namespace {

using platform::async::MainQueue;

TEST(NotificationCenterTest, DeliversToObserversOfTheNameOnlyAndStopsWhenDisposed)
{
    NotificationCenter center;
    std::vector<Notification> seen;
    auto subscription = center.notifications(NotificationName::tutorialIndicatorVisible)
                            .subscribe([&](const Notification& notification) { seen.push_back(notification); });
    const int sender = 0;

    center.post(NotificationName::tutorialIndicatorVisible, &sender,
        { { tutorialIndicatorVisibleKey.toString(), QVariant(false) } });
    center.post(NotificationName::videoElementTextureUpdated);

    // Posted on the main queue: delivered before post() returned.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].name, QStringLiteral("com.plumo.tutorialIndicatorVisible"));
    EXPECT_EQ(seen[0].object, &sender);
    EXPECT_EQ(seen[0].userInfo.value(QStringLiteral("tutorialIndicatorVisible")), QVariant(false));

    subscription.dispose();
    center.post(NotificationName::tutorialIndicatorVisible);
    EXPECT_EQ(seen.size(), 1U);
}

TEST(NotificationCenterTest, PostsFromOtherThreadsArriveOnTheMainQueue)
{
    NotificationCenter center;
    std::vector<bool> onMain;
    auto subscription = center.notifications(QStringLiteral("example")).subscribe([&](const Notification&) {
        onMain.push_back(MainQueue::isCurrent());
    });

    std::thread poster([&] { center.post(QStringLiteral("example")); });
    poster.join();
    EXPECT_TRUE(onMain.empty());
    ASSERT_TRUE(MainQueue::runUntil([&] { return !onMain.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(onMain, std::vector<bool> { true });
    subscription.dispose();
}

TEST(NotificationCenterTest, AnObserverDisposedDuringDeliveryOfAnotherIsNotCalled)
{
    NotificationCenter center;
    int secondCalls = 0;
    platform::reactive::Disposable second;
    auto first = center.notifications(QStringLiteral("n")).subscribe([&](const Notification&) { second.dispose(); });
    second = center.notifications(QStringLiteral("n")).subscribe([&](const Notification&) { ++secondCalls; });

    center.post(QStringLiteral("n"));
    EXPECT_EQ(secondCalls, 0);
    first.dispose();
}

} // namespace
} // namespace common
