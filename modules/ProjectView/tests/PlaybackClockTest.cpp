#include <ProjectView/PlaybackClock.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace project_view {
namespace {

TEST(PlaybackClockTest, PlaybackStartsAtThePlayheadUnlessItLiesAtTheEnd)
{
    struct Case {
        std::int64_t playhead;
        double duration;
        std::int64_t start;
    };
    for (const auto& [playhead, duration, start] : {
             Case { 120, 600, 120 },
             Case { 600, 600, 0 },
             Case { 700, 600, 0 },
             Case { 480, 480.6, 0 },
             Case { 479, 480.6, 479 },
             Case { 0, 0, 0 },
         }) {
        SCOPED_TRACE(playhead);
        EXPECT_EQ(playbackStartTick(playhead, duration), start);
    }
}

// Display-link frames on a fake clock: the sound starts at second 100.1 (0.1 s after set-up at 100).
class PlaybackClockFrames : public ::testing::Test {
protected:
    bool frame(double seconds)
    {
        return clock.advance(
            seconds, [this](double tick) { shown.push_back(tick); }, [this](double tick) { drawn.push_back(tick); });
    }

    PlaybackClock clock { 100.1, 120, 600 };
    std::vector<double> shown;
    std::vector<double> drawn;
};

TEST_F(PlaybackClockFrames, NothingIsDrawnBeforeTheSoundStarts)
{
    for (const double second : { 100.0, 100.05, 100.0999 }) {
        EXPECT_TRUE(frame(second));
    }
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(frame(100.1));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0], 120, 1e-6);
    EXPECT_TRUE(frame(101.1));
    EXPECT_NEAR(drawn.back(), 180, 1e-6);
}

TEST_F(PlaybackClockFrames, PlaybackStopsPastTheEnd)
{
    // Tick 600 is 8 seconds after the start at 120.
    EXPECT_TRUE(frame(108.1));
    EXPECT_NEAR(drawn.back(), 600, 1e-6);
    EXPECT_FALSE(frame(108.12));
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(PlaybackClockFrames, AFrameThatFindsTheLastOneDrawingIsShownButNotDrawn)
{
    bool continued = false;
    clock.advance(
        100.2, [this](double tick) { shown.push_back(tick); },
        [this, &continued](double tick) {
            drawn.push_back(tick);
            // The next frame arrives while this one draws.
            continued = frame(100.21);
        });
    EXPECT_TRUE(continued);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(shown.size(), 2u);
    // Once the draw has finished the next frame draws again.
    EXPECT_TRUE(frame(100.3));
    EXPECT_EQ(drawn.size(), 2u);
}

} // namespace
} // namespace project_view
