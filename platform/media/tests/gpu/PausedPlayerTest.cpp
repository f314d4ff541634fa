#include "MediaTestClips.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/PausedPlayer.hpp>

#include <gtest/gtest.h>

using namespace platform::media;
using platform::async::MainQueue;

namespace {

constexpr std::chrono::seconds patience { 60 };

int textureFrameIndex(const PausedPlayer& player)
{
    const QImage image = player.currentTexture()->toImage();
    return media_test::frameIndexOf(image.pixelColor(image.width() / 2, image.height() / 2));
}

class PausedPlayerTest : public ::testing::Test {
protected:
    media_test::ScratchFolder folder;
    std::filesystem::path clip = media_test::writeClip(folder.file("clip.mov"), {});
};

TEST_F(PausedPlayerTest, ASeekShowsItsFrameOnTheMainQueueBeforeItCompletes)
{
    PausedPlayer player(clip);
    EXPECT_FALSE(player.currentTexture());
    const struct {
        double time;
        int frame;
    } cases[] = { { 0.2, 6 }, { 0.05, 1 }, { 0.3, 9 } };
    for (const auto& testCase : cases) {
        bool completedOnMain = false;
        int shownAtCompletion = -1;
        bool failed = false;
        player.seek(testCase.time)
            .then([&](bool finished) {
                completedOnMain = MainQueue::isCurrent() && finished;
                shownAtCompletion = textureFrameIndex(player);
            })
            .catchError([&](const std::exception_ptr&) { failed = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return shownAtCompletion >= 0 || failed; }, patience)) << testCase.time;
        ASSERT_FALSE(failed) << testCase.time;
        EXPECT_TRUE(completedOnMain);
        EXPECT_EQ(shownAtCompletion, testCase.frame) << testCase.time;
        EXPECT_NEAR(*player.currentTime(), testCase.frame / 30.0, 1e-3);
    }
}

TEST_F(PausedPlayerTest, ALaterSeekSupersedesEarlierOnesAndItsFrameStays)
{
    PausedPlayer player(clip);
    std::vector<bool> outcomes(3);
    int settled = 0;
    const double times[] = { 0.0, 0.1, 0.25 };
    for (int index = 0; index < 3; ++index) {
        player.seek(times[index]).then([&, index](bool finished) {
            outcomes[static_cast<std::size_t>(index)] = finished;
            ++settled;
        });
    }
    ASSERT_TRUE(MainQueue::runUntil([&] { return settled == 3; }, patience));
    EXPECT_TRUE(outcomes[2]);
    EXPECT_EQ(textureFrameIndex(player), 7);
}

// The player draws each frame into a texture nobody else holds, frames uploaded ahead while it steps on included:
// one kept by a view (or the movie player) keeps its picture however many frames follow, and once let go it may
// take a later one.
TEST_F(PausedPlayerTest, ATextureSomeoneHoldsKeepsItsPictureWhileLaterFramesShow)
{
    PausedPlayer player(clip);
    const auto seekTo = [&](double time) {
        bool settled = false;
        player.seek(time).then([&](bool) { settled = true; });
        return MainQueue::runUntil([&] { return settled; }, patience);
    };
    const auto frameIn = [](const platform::gpu::Texture& texture) {
        const QImage image = texture.toImage();
        return media_test::frameIndexOf(image.pixelColor(image.width() / 2, image.height() / 2));
    };
    ASSERT_TRUE(seekTo(0.1));
    const auto held = player.currentTexture();
    ASSERT_EQ(frameIn(*held), 3);
    std::shared_ptr<platform::gpu::Texture> passing; // each shown frame held only until the next shows
    const struct {
        double time;
        int frame;
    } cases[] = { { 0.2, 6 }, { 0.25, 7 }, { 8 / 30.0, 8 }, { 9 / 30.0, 9 }, { 0.05, 1 }, { 0.3, 9 } };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(seekTo(testCase.time)) << testCase.time;
        passing = player.currentTexture();
        EXPECT_NE(passing, held) << testCase.time;
        EXPECT_EQ(frameIn(*passing), testCase.frame) << testCase.time;
        EXPECT_EQ(frameIn(*held), 3) << testCase.time;
    }
}

// Each frame is prepared while the one before is shown; seeks anywhere still show their own frames.
TEST_F(PausedPlayerTest, SeeksFrameByFrameAndBackShowTheFrameOfEachTime)
{
    PausedPlayer player(clip);
    const struct {
        double time;
        int frame;
    } cases[] = { { 0.0, 0 }, { 1 / 30.0, 1 }, { 2 / 30.0, 2 }, { 0.08, 2 }, { 0.07, 2 }, { 0.1, 3 }, { 0.05, 1 },
        { 0.11, 3 }, { 0.3, 9 }, { 0.32, 9 }, { 0.29, 8 } };
    for (const auto& testCase : cases) {
        bool settled = false;
        player.seek(testCase.time).then([&](bool) { settled = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return settled; }, patience)) << testCase.time;
        EXPECT_EQ(textureFrameIndex(player), testCase.frame) << testCase.time;
        EXPECT_NEAR(*player.currentTime(), testCase.frame / 30.0, 1e-3) << testCase.time;
    }
}

// Stepping on, the next frame is uploaded ahead and a seek within it or within the shown frame may settle at once,
// before the decoder hears of it; whether it does depends on how far the decoder got, never which frame shows. Each
// row steps right after the seek before it settled, then again after the main queue ran what the decoder sent.
TEST_F(PausedPlayerTest, StepsOnShowTheFrameOfEachTimeWhetherTheyWaitForTheDecoderOrNot)
{
    media_test::ClipSpec twenty;
    twenty.frameCount = 20;
    PausedPlayer player(media_test::writeClip(folder.file("twenty.mov"), twenty));
    const auto seekTo = [&](double time) {
        bool settled = false;
        player.seek(time).then([&](bool) { settled = true; });
        return MainQueue::runUntil([&] { return settled; }, patience);
    };
    const struct {
        double time;
        int frame;
    } cases[] = { { 0.0, 0 }, { 1 / 30.0, 1 }, { 2 / 30.0, 2 }, { 0.07, 2 }, { 3 / 30.0, 3 }, { 0.11, 3 },
        { 4 / 30.0, 4 }, { 5 / 30.0, 5 }, { 0.05, 1 }, { 2 / 30.0, 2 }, { 3 / 30.0, 3 }, { 9 / 30.0, 9 }, { 0.5, 15 },
        { 16 / 30.0, 16 }, { 0.56, 16 }, { 17 / 30.0, 17 }, { 18 / 30.0, 18 }, { 19 / 30.0, 19 }, { 0.65, 19 },
        { 0.9, 19 } };
    for (const bool letTheDecoderRun : { false, true }) {
        for (const auto& testCase : cases) {
            ASSERT_TRUE(seekTo(testCase.time)) << testCase.time;
            EXPECT_EQ(textureFrameIndex(player), testCase.frame) << testCase.time << (letTheDecoderRun ? " later" : "");
            EXPECT_NEAR(*player.currentTime(), testCase.frame / 30.0, 1e-3) << testCase.time;
            if (letTheDecoderRun) {
                MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
            }
        }
    }
    // A seek waiting on the queue is not overtaken by a later one settled at once: the later frame stays.
    int settled = 0;
    player.seek(0.2).then([&](bool) { ++settled; });
    player.seek(0.95).then([&](bool) { ++settled; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return settled == 2; }, patience));
    EXPECT_EQ(textureFrameIndex(player), 19);
}

// Once a frame shows, the decoder goes on a few frames by itself: stepping on, each step settles at once (its
// promise fulfilled when it is returned) as soon as its frame has come, to the last frame and past the end. A
// tolerant seek takes a frame decoded ahead within its tolerance; a seek back waits for the decoder.
TEST_F(PausedPlayerTest, StepsOnSettleAtOnceWhenTheDecoderHasGoneAhead)
{
    media_test::ClipSpec twenty;
    twenty.frameCount = 20;
    PausedPlayer player(media_test::writeClip(folder.file("twenty.mov"), twenty));
    const auto seekTo = [&](double time, SeekTolerance tolerance) {
        bool settled = false;
        player.seek(time, tolerance).then([&](bool) { settled = true; });
        return MainQueue::runUntil([&] { return settled; }, patience);
    };
    const auto stepAtOnce = [&](double time, int frame) {
        ASSERT_TRUE(MainQueue::runUntil([&] { return player.showsAtOnce(time); }, patience)) << time;
        EXPECT_TRUE(player.seek(time).isFulfilled()) << time;
        EXPECT_EQ(textureFrameIndex(player), frame) << time;
        EXPECT_NEAR(*player.currentTime(), frame / 30.0, 1e-3) << time;
    };
    ASSERT_TRUE(seekTo(0, SeekTolerance::exact()));
    for (int frame = 1; frame < 20; ++frame) {
        stepAtOnce((frame + 0.5) / 30.0, frame);
    }
    stepAtOnce(0.9, 19);

    EXPECT_FALSE(player.showsAtOnce(0.1));
    ASSERT_TRUE(seekTo(0.1, SeekTolerance::exact()));
    EXPECT_EQ(textureFrameIndex(player), 3);
    stepAtOnce(4 / 30.0, 4); // decoded ahead after a seek too, though the player was not stepping
    ASSERT_TRUE(MainQueue::runUntil([&] { return player.showsAtOnce(6 / 30.0); }, patience));
    ASSERT_TRUE(seekTo(6 / 30.0 - 0.01, SeekTolerance { 0, 0.02 }));
    EXPECT_EQ(textureFrameIndex(player), 6);
}

TEST_F(PausedPlayerTest, APlayerGoneDuringASeekSettlesItWithFalse)
{
    std::optional<bool> outcome;
    {
        PausedPlayer player(clip);
        player.seek(0.2).then([&](bool finished) { outcome = finished; });
    }
    ASSERT_TRUE(MainQueue::runUntil([&] { return outcome.has_value(); }, patience));
    EXPECT_FALSE(*outcome);
}

TEST_F(PausedPlayerTest, MissingMoviesAreRefusedWhenOpened)
{
    EXPECT_THROW(PausedPlayer(folder.file("missing.mov")), MediaException);
}

} // namespace
