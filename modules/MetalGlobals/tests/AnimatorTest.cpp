#include <MetalGlobals/Animator.hpp>

#include <platform/async/MainQueue.hpp>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace metal_globals;

namespace {

// A frame source the test fires by hand at chosen times.
class ManualDisplayLink final : public DisplayLink {
public:
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int framesPerSecond) override { preferred = framesPerSecond; }
    void setPaused(bool paused) override { paused_ = paused || invalidated; }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void invalidate() override { invalidated = true; }
    [[nodiscard]] double targetTimestamp() const override { return target_; }

    void fire(double target)
    {
        target_ = target;
        if (!paused_ && !invalidated && callback_) {
            const Callback callback = callback_;
            callback(*this);
        }
    }

    int preferred = 0;
    bool invalidated = false;

private:
    Callback callback_;
    bool paused_ = true;
    double target_ = 0;
};

struct Recording {
    std::vector<double> main;
    std::vector<double> render;
    int completions = 0;
};

struct Started {
    std::shared_ptr<Animator> animator;
    ManualDisplayLink* link;
};

Started startAnimator(double duration, bool easeInOut, Recording& recording)
{
    auto link = std::make_unique<ManualDisplayLink>();
    ManualDisplayLink* raw = link.get();
    auto animator = Animator::create(duration, easeInOut, 60, std::move(link));
    EXPECT_TRUE(raw->isPaused());
    EXPECT_EQ(raw->preferred, 60);
    animator->start([&recording](double t) { recording.main.push_back(t); },
        [&recording](double t) { recording.render.push_back(t); }, [&recording] { ++recording.completions; });
    return { animator, raw };
}

} // namespace

TEST(AnimatorTest, ProgressIsClampedAndOptionallyEased)
{
    struct Case {
        double fraction;
        bool eased;
        double progress;
    };
    const Case cases[] = { { 0.25, true, 0.125 }, { 0.5, true, 0.5 }, { 0.75, true, 0.875 }, { 0.25, false, 0.25 },
        { 0.5, false, 0.5 }, { 0.75, false, 0.75 }, { -1, true, 0 }, { 2, false, 1 } };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Animator::progress(10 + c.fraction * 2, 10, 2, c.eased), c.progress) << c.fraction;
    }
    EXPECT_EQ(Animator::progress(5, 5, 0, true), 0); // 0 / 0
    EXPECT_EQ(Animator::progress(5.001, 5, 0, false), 1);
}

TEST(AnimatorTest, FramesHandProgressAndTheLastRunsCompletionOnce)
{
    Recording recording;
    auto [animator, link] = startAnimator(1.0, false, recording);
    const double start = animator->startTimestamp();
    std::weak_ptr<Animator> weak = animator;
    animator.reset(); // the running set keeps it
    EXPECT_FALSE(weak.expired());

    link->fire(start - 0.5);
    link->fire(start + 0.5);
    link->fire(start + 3.0); // late: jumps to the end
    ASSERT_EQ(recording.main.size(), 3u);
    EXPECT_EQ(recording.main[0], 0);
    EXPECT_NEAR(recording.main[1], 0.5, 1e-9);
    EXPECT_EQ(recording.main[2], 1);
    EXPECT_EQ(recording.render, recording.main);
    EXPECT_EQ(recording.completions, 1);
    EXPECT_TRUE(weak.expired()); // finished: the running set let go
}

TEST(AnimatorTest, ZeroDurationEndsOnTheFirstLaterFrame)
{
    Recording recording;
    auto [animator, link] = startAnimator(0.0, true, recording);
    link->fire(animator->startTimestamp());
    EXPECT_EQ(recording.main, (std::vector<double> { 0 }));
    link->fire(animator->startTimestamp() + 0.001);
    link->fire(animator->startTimestamp() + 1); // an invalidated link never fires again
    EXPECT_EQ(recording.main, (std::vector<double> { 0, 1 }));
    EXPECT_EQ(recording.completions, 1);
    EXPECT_TRUE(link->invalidated);
}

TEST(AnimatorTest, LastFrameInsideARunningFrameGoesBehindItInsteadOfDeadlocking)
{
    Recording recording;
    auto link = std::make_unique<ManualDisplayLink>();
    ManualDisplayLink* raw = link.get();
    auto animator = Animator::create(1.0, false, 60, std::move(link));
    bool nested = false;
    std::vector<std::string> order;
    animator->start(
        [&](double t) {
            order.push_back("main " + std::to_string(t).substr(0, 3));
            if (!nested && t < 1) {
                nested = true;
                // A block that runs the event loop while the last frame arrives.
                raw->fire(animator->startTimestamp() + 0.9);
                raw->fire(animator->startTimestamp() + 2.0);
                QCoreApplication::processEvents();
                order.push_back("outer block ends");
            }
        },
        {}, [&] { order.push_back("completion"); });
    raw->fire(animator->startTimestamp() + 0.5);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return !order.empty() && order.back() == "completion"; }, std::chrono::seconds(30)));
    EXPECT_EQ(order, (std::vector<std::string> { "main 0.5", "outer block ends", "main 1.0", "completion" }));
}

TEST(AnimatorTest, TimerFramesFinishARealAnimation)
{
    Recording recording;
    const std::size_t runningBefore = Animator::runningCount();
    Animator::create(0.1, true, 60)
        ->start([&](double t) { recording.main.push_back(t); }, {}, [&] { ++recording.completions; });
    EXPECT_EQ(Animator::runningCount(), runningBefore + 1);
    ASSERT_TRUE(
        platform::async::MainQueue::runUntil([&] { return recording.completions == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(recording.main.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(recording.main.begin(), recording.main.end()));
    EXPECT_EQ(Animator::runningCount(), runningBefore);
}

TEST(AnimatorTest, EqualityGoesByIdentity)
{
    const auto a = Animator::create(0.25, true, 60);
    const auto b = Animator::create(0.25, true, 60);
    EXPECT_EQ(*a, *a);
    EXPECT_NE(*a, *b);
    EXPECT_NE(platform::hashing::hashOf(*a), platform::hashing::hashOf(*b));
}

TEST(AnimatorTest, WindowFrameClockDrivesAnAnimation)
{
    QWindow window;
    window.resize(20, 20);
    window.show();
    Recording recording;
    Animator::create(0.05, false, 60, std::make_unique<WindowDisplayLink>(&window))
        ->start([&](double t) { recording.main.push_back(t); }, {}, [&] { ++recording.completions; });
    ASSERT_TRUE(
        platform::async::MainQueue::runUntil([&] { return recording.completions == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(recording.main.back(), 1.0);
}
