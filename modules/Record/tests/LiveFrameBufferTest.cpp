#include "LiveFrameBuffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace record {
namespace {

constexpr double frameTime = 1.0 / 30;

platform::media::CapturedVideoFrame frameAt(double seconds) { return { nullptr, seconds }; }

// The camera pushes a frame every 1/30 s; after some of the pushes the recording takes the oldest frame. Whatever
// the recording could not take in time is thinned: the frames it gets, and those left at the end, must still start
// at the first frame, end at the newest and lie no further apart than the time it fell behind allows.
TEST(LiveFrameBufferTest, FramesBeyondItsCapacityAreThinnedEvenlyKeepingTheFirstAndTheNewest)
{
    enum class Pace { never, everyFrame, everyFourthFrame };
    const struct {
        const char* name;
        int frames;
        // Pushed between frames `stallFrom` and `stallTo` without anything taken.
        int stallFrom;
        int stallTo;
        Pace pace;
        int largestGapInFrames;
    } cases[] = {
        { "no more frames than it holds", 30, 0, 30, Pace::never, 1 },
        { "three seconds before anything is taken", 90, 0, 90, Pace::never, 4 },
        { "a recording a quarter as fast as the camera", 300, 0, 0, Pace::everyFourthFrame, 4 },
        { "a stall of 2.6 s in a recording that keeps up", 200, 60, 138, Pace::everyFrame, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveFrameBuffer buffer(30);
        std::vector<double> recorded;
        for (int frame = 0; frame < c.frames; ++frame) {
            ASSERT_TRUE(buffer.push(frameAt(frame * frameTime)));
            const bool stalled = frame >= c.stallFrom && frame < c.stallTo;
            const bool takes = c.pace == Pace::everyFrame || (c.pace == Pace::everyFourthFrame && frame % 4 == 3);
            if (takes && !stalled) {
                recorded.push_back(buffer.take()->hostTime);
            }
        }
        EXPECT_LE(buffer.size(), 30U);
        while (const auto frame = buffer.take()) {
            recorded.push_back(frame->hostTime);
        }
        ASSERT_FALSE(recorded.empty());
        EXPECT_DOUBLE_EQ(recorded.front(), 0);
        EXPECT_DOUBLE_EQ(recorded.back(), (c.frames - 1) * frameTime);
        double largestGap = 0;
        for (std::size_t index = 1; index < recorded.size(); ++index) {
            largestGap = std::max(largestGap, recorded[index] - recorded[index - 1]);
        }
        EXPECT_LE(largestGap, c.largestGapInFrames * frameTime + 1e-9);
        EXPECT_EQ(buffer.pushedCount(), c.frames);
    }
}

TEST(LiveFrameBufferTest, RefusesFramesOutOfOrderAndAfterClosingButStillGivesWhatItHolds)
{
    LiveFrameBuffer buffer(4);
    EXPECT_FALSE(buffer.startTime().has_value());
    ASSERT_TRUE(buffer.push(frameAt(1.0)));
    EXPECT_FALSE(buffer.push(frameAt(1.0)));
    EXPECT_FALSE(buffer.push(frameAt(0.5)));
    ASSERT_TRUE(buffer.push(frameAt(1.5)));
    buffer.close();
    EXPECT_FALSE(buffer.push(frameAt(2.0)));
    EXPECT_EQ(buffer.startTime(), 1.0);
    EXPECT_EQ(buffer.newestTime(), 1.5);
    EXPECT_EQ(buffer.newest()->hostTime, 1.5);
    EXPECT_EQ(buffer.pushedCount(), 2);
    EXPECT_EQ(buffer.take()->hostTime, 1.0);
    EXPECT_EQ(buffer.take()->hostTime, 1.5);
    EXPECT_FALSE(buffer.take().has_value());
}

} // namespace
} // namespace record
