#include <platform/ui/Animation.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::ui;
using std::chrono::milliseconds;

TEST(Animation, EasingsRunFromZeroToOneAndEaseOutLeadsEaseIn)
{
    for (const Easing easing : { Easing::linear, Easing::easeIn, Easing::easeOut, Easing::easeInOut }) {
        const Timing timing { milliseconds(100), easing, std::nullopt, milliseconds(0) };
        EXPECT_DOUBLE_EQ(animationProgress(timing, 0.0), 0.0);
        EXPECT_DOUBLE_EQ(animationProgress(timing, 1.0), 1.0);
    }
    const auto at = [](Easing easing, double t) {
        return animationProgress(Timing { milliseconds(100), easing, std::nullopt, milliseconds(0) }, t);
    };
    EXPECT_GT(at(Easing::easeOut, 0.3), at(Easing::linear, 0.3));
    EXPECT_LT(at(Easing::easeIn, 0.3), at(Easing::linear, 0.3));
    EXPECT_DOUBLE_EQ(at(Easing::easeInOut, 0.5), 0.5);
    // The cubic curves at the middle: 1 - (1 - t)^3 and t^3.
    EXPECT_DOUBLE_EQ(at(Easing::easeOut, 0.5), 0.875);
    EXPECT_DOUBLE_EQ(at(Easing::easeIn, 0.5), 0.125);
}

TEST(Animation, ASpringSettlesOnTheTargetAndAnUnderdampedOneOvershoots)
{
    const Timing critical { milliseconds(500), Easing::linear, Spring { 1.0, 0.0 }, milliseconds(0) };
    const Timing bouncy { milliseconds(500), Easing::linear, Spring { 0.3, 0.0 }, milliseconds(0) };
    EXPECT_NEAR(animationProgress(critical, 0.999), 1.0, 0.01);
    double highest = 0.0;
    for (int i = 0; i <= 100; ++i) {
        const double p = animationProgress(critical, i / 100.0);
        EXPECT_LE(p, 1.0 + 1e-9);
        highest = std::max(highest, animationProgress(bouncy, i / 100.0));
    }
    EXPECT_GT(highest, 1.05);
}

TEST(Animation, StepsFollowTheClockAndTheCompletionSaysWhetherItFinished)
{
    ManualAnimationClock clock;
    std::vector<double> steps;
    std::vector<bool> completions;
    Animator::animate(
        Timing { milliseconds(100), Easing::linear, std::nullopt, milliseconds(0) },
        [&](double p) { steps.push_back(p); }, [&](bool finished) { completions.push_back(finished); });
    clock.advance(milliseconds(25));
    clock.advance(milliseconds(50));
    EXPECT_EQ(steps, (std::vector<double> { 0.25, 0.75 }));
    clock.advance(milliseconds(50));
    EXPECT_EQ(steps.back(), 1.0);
    EXPECT_EQ(completions, std::vector<bool> { true });
    EXPECT_EQ(Animator::runningCount(), 0);
}

TEST(Animation, ANewAnimationOfTheSameKeyTakesOverFromTheCurrentState)
{
    ManualAnimationClock clock;
    const int key = 0;
    double value = 0.0;
    std::vector<bool> completions;
    const auto animateTo = [&](double target) {
        const double from = value;
        Animator::animate(
            Timing { milliseconds(100), Easing::linear, std::nullopt, milliseconds(0) },
            [&value, from, target](double p) { value = from + (target - from) * p; },
            [&](bool finished) { completions.push_back(finished); }, &key);
    };
    animateTo(100.0);
    clock.advance(milliseconds(50));
    EXPECT_DOUBLE_EQ(value, 50.0);
    animateTo(0.0);
    EXPECT_EQ(completions, std::vector<bool> { false });
    clock.advance(milliseconds(50));
    EXPECT_DOUBLE_EQ(value, 25.0) << "half way back from 50, not from 100";
    clock.runUntilIdle();
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_EQ(completions, (std::vector<bool> { false, true }));
}

TEST(Animation, AZeroDurationCompletesAtOnce)
{
    bool done = false;
    double last = -1.0;
    Animator::animate(
        Timing { milliseconds(0), Easing::easeOut, std::nullopt, milliseconds(0) }, [&](double p) { last = p; },
        [&](bool finished) { done = finished; });
    EXPECT_TRUE(done);
    EXPECT_EQ(last, 1.0);
}

} // namespace
