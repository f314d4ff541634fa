#include <DisplayLink/DisplayLinkRunner.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/HostClock.hpp>

#include <gtest/gtest.h>

using display_link::DisplayLinkRunner;
using platform::async::MainQueue;

namespace {

// A display link whose frames the test fires, at times it chooses on the renderer's clock.
class FakeDisplayLink final : public metal_globals::DisplayLink {
public:
    struct Record {
        bool paused = true;
        bool invalidated = false;
        int framesPerSecond = 0;
    };

    explicit FakeDisplayLink(std::shared_ptr<Record> record)
        : record_(std::move(record))
    {
    }

    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int framesPerSecond) override { record_->framesPerSecond = framesPerSecond; }
    void setPaused(bool paused) override { record_->paused = paused; }
    bool isPaused() const override { return record_->paused; }
    void invalidate() override
    {
        record_->invalidated = true;
        record_->paused = true;
    }
    double targetTimestamp() const override { return target_; }

    // Fires a frame when the link would (unpaused and valid).
    void fire(double target)
    {
        if (!record_->paused && !record_->invalidated && callback_) {
            target_ = target;
            const Callback callback = callback_;
            callback(*this);
        }
    }

private:
    std::shared_ptr<Record> record_;
    Callback callback_;
    double target_ = 0;
};

struct Harness {
    std::shared_ptr<FakeDisplayLink::Record> record = std::make_shared<FakeDisplayLink::Record>();
    FakeDisplayLink* link = nullptr;
    std::unique_ptr<DisplayLinkRunner> runner;

    explicit Harness(int framesPerSecond = 60)
    {
        auto fake = std::make_unique<FakeDisplayLink>(record);
        link = fake.get();
        runner = std::make_unique<DisplayLinkRunner>(framesPerSecond, std::move(fake));
    }
};

TEST(DisplayLinkRunnerTest, StartsPausedAtThePreferredRate)
{
    const struct {
        int asked;
        int used;
    } cases[] = { { 60, 60 }, { 30, 30 }, { 0, 60 }, { -5, 60 } };
    for (const auto& testCase : cases) {
        Harness harness(testCase.asked);
        EXPECT_EQ(harness.record->framesPerSecond, testCase.used);
        EXPECT_EQ(harness.runner->preferredFramesPerSecond(), testCase.used);
        EXPECT_TRUE(harness.record->paused);
        EXPECT_FALSE(harness.runner->isRunning());
    }
}

TEST(DisplayLinkRunnerTest, CallsTheBlockEveryFrameUntilItReturnsFalse)
{
    Harness harness;
    int frames = 0;
    bool finished = false;
    harness.runner->start([&](const DisplayLinkRunner&) { return ++frames < 3; }).then([&] { finished = true; });
    EXPECT_TRUE(harness.runner->isRunning());
    for (int index = 0; index < 5; ++index) {
        harness.link->fire(index / 60.0);
    }
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(harness.record->invalidated);
    EXPECT_TRUE(harness.runner->isInvalidated());
    EXPECT_FALSE(harness.runner->isRunning());
    ASSERT_TRUE(MainQueue::runUntil([&] { return finished; }, std::chrono::seconds(30)));

    // Once invalidated, it cannot run again.
    const auto again = harness.runner->start([](const DisplayLinkRunner&) { return true; });
    EXPECT_TRUE(again.isRejected());
}

TEST(DisplayLinkRunnerTest, StopPausesAndFulfilsButTheLinkStaysUsable)
{
    Harness harness;
    int frames = 0;
    bool firstFinished = false;
    harness.runner->start([&](const DisplayLinkRunner&) {
        ++frames;
        return true;
    }).then([&] { firstFinished = true; });
    harness.link->fire(0.0);
    harness.runner->stop();
    harness.link->fire(1.0); // paused: no frame
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(harness.record->invalidated);
    EXPECT_FALSE(harness.runner->isRunning());
    ASSERT_TRUE(MainQueue::runUntil([&] { return firstFinished; }, std::chrono::seconds(30)));

    bool secondFinished = false;
    harness.runner->start([&](const DisplayLinkRunner&) {
        ++frames;
        return true;
    }).then([&] { secondFinished = true; });
    harness.link->fire(2.0);
    EXPECT_EQ(frames, 2);
    harness.runner->invalidate();
    EXPECT_TRUE(harness.record->invalidated);
    ASSERT_TRUE(MainQueue::runUntil([&] { return secondFinished; }, std::chrono::seconds(30)));
}

TEST(DisplayLinkRunnerTest, ANewStartEndsThePendingRun)
{
    Harness harness;
    bool firstFinished = false;
    harness.runner->start([](const DisplayLinkRunner&) { return true; }).then([&] { firstFinished = true; });
    int secondFrames = 0;
    harness.runner->start([&](const DisplayLinkRunner&) {
        ++secondFrames;
        return true;
    });
    ASSERT_TRUE(MainQueue::runUntil([&] { return firstFinished; }, std::chrono::seconds(30)));
    harness.link->fire(0.0);
    EXPECT_EQ(secondFrames, 1);
}

TEST(DisplayLinkRunnerTest, FrameTimesAreOnTheHostClock)
{
    Harness harness(60);
    double timestamp = 0;
    double target = 0;
    harness.runner->start([&](const DisplayLinkRunner& runner) {
        timestamp = runner.timestamp();
        target = runner.targetTimestamp();
        return true;
    });
    // The link says "the next frame is one interval from now"; on the host clock that "now" lies between the two
    // readings around it.
    const double before = platform::media::hostTimeNow();
    const double rendererTarget = metal_globals::currentMediaTime() + 1.0 / 60.0;
    const double after = platform::media::hostTimeNow();
    harness.link->fire(rendererTarget);
    EXPECT_NEAR(target - timestamp, 1.0 / 60.0, 1e-9);
    EXPECT_GE(target, before + 1.0 / 60.0 - 1e-4);
    EXPECT_LE(target, after + 1.0 / 60.0 + 1e-4);
}

TEST(DisplayLinkRunnerTest, TheTimerLinkFiresOnTheGuiThread)
{
    DisplayLinkRunner runner(60);
    int frames = 0;
    bool onMain = true;
    bool finished = false;
    runner.start([&](const DisplayLinkRunner&) {
        onMain = onMain && MainQueue::isCurrent();
        return ++frames < 4;
    }).then([&] { finished = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return finished; }, std::chrono::seconds(30)));
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(onMain);
}

} // namespace
