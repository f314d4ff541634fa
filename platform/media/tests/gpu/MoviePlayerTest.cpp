#include "MediaTestClips.hpp"
#include "PulledAudioOutput.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/media/MoviePlayer.hpp>

#include <platform/gpu/Texture.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::media;
using platform::async::MainQueue;

namespace {

constexpr std::chrono::seconds patience { 60 };

float peak(const std::vector<float>& samples, double from, double to)
{
    float loudest = 0;
    for (auto index = static_cast<std::size_t>(from * 44100); index < std::min(samples.size(), static_cast<std::size_t>(to * 44100)); ++index) {
        loudest = std::max(loudest, std::abs(samples[index]));
    }
    return loudest;
}

int shownFrame(const MoviePlayer& player)
{
    if (!player.currentTexture()) {
        return -1;
    }
    const QImage image = player.currentTexture()->toImage();
    return media_test::frameIndexOf(image.pixelColor(image.width() / 2, image.height() / 2));
}

class MoviePlayerTest : public ::testing::Test {
protected:
    MoviePlayer& makePlayer()
    {
        auto output = std::make_unique<media_test::PulledAudioOutput>();
        sound = output.get();
        player = std::make_unique<MoviePlayer>(std::move(output));
        return *player;
    }

    bool waitUntilReady(const std::shared_ptr<PlayerItem>& item)
    {
        return MainQueue::runUntil([&] { return item->status().value() != PlayerItemStatus::unknown; }, patience)
            && item->status().value() == PlayerItemStatus::readyToPlay;
    }

    bool settle(platform::async::Promise<bool> promise)
    {
        bool done = false;
        bool result = false;
        promise.then([&](bool shown) {
            result = shown;
            done = true;
        });
        return MainQueue::runUntil([&] { return done; }, patience) && result;
    }

    media_test::ScratchFolder folder;
    // Ten frames at 30 per second, one colour each, with a 1 kHz tone at 0.5.
    std::filesystem::path clip = media_test::writeClip(folder.file("clip.mov"), { .withTone = true });
    std::filesystem::path tone = media_test::writeToneWav(folder.file("tone.wav"), 44100, 2, 1.0, 1000.0, 1.0f);
    media_test::PulledAudioOutput* sound = nullptr;
    std::unique_ptr<MoviePlayer> player;
};

TEST_F(MoviePlayerTest, AnItemOpensOnTheMainQueueAndReportsItsStatus)
{
    MoviePlayer& moviePlayer = makePlayer();
    auto item = PlayerItem::fromFile(clip);
    std::vector<PlayerItemStatus> statuses;
    auto subscription = item->status().subscribe([&](PlayerItemStatus status) { statuses.push_back(status); });
    moviePlayer.replaceCurrentItem(item);
    EXPECT_EQ(statuses, std::vector { PlayerItemStatus::unknown });
    ASSERT_TRUE(waitUntilReady(item));
    EXPECT_NEAR(item->duration(), 10 / 30.0, 0.02);
    ASSERT_TRUE(MainQueue::runUntil([&] { return moviePlayer.currentTexture() != nullptr; }, patience));
    EXPECT_EQ(shownFrame(moviePlayer), 0);

    media_test::writeBytes(folder.file("not-a-movie.mov"), "plain text");
    auto broken = PlayerItem::fromFile(folder.file("not-a-movie.mov"));
    moviePlayer.replaceCurrentItem(broken);
    ASSERT_TRUE(MainQueue::runUntil([&] { return broken->status().value() == PlayerItemStatus::failed; }, patience));
    EXPECT_FALSE(broken->error().empty());
    moviePlayer.play();
    EXPECT_EQ(moviePlayer.rate().value(), 0.0f); // a failed item does not play
    subscription.dispose();
}

TEST_F(MoviePlayerTest, SeeksLandExactlyOrWithinTheirTolerance)
{
    MoviePlayer& moviePlayer = makePlayer();
    auto item = PlayerItem::fromFile(clip);
    moviePlayer.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntilReady(item));

    ASSERT_TRUE(settle(moviePlayer.seek(0.2)));
    EXPECT_DOUBLE_EQ(moviePlayer.currentTime(), 0.2);
    EXPECT_EQ(shownFrame(moviePlayer), 6);

    ASSERT_TRUE(settle(moviePlayer.seek(0.1, { 2.0 / 30, 2.0 / 30 })));
    EXPECT_GE(moviePlayer.currentTime(), 0.1 - 2.0 / 30 - 1e-6);
    EXPECT_LE(moviePlayer.currentTime(), 0.1 + 2.0 / 30 + 1e-6);
    EXPECT_EQ(shownFrame(moviePlayer), static_cast<int>(std::lround(moviePlayer.currentTime() * 30)));

    // Times beyond the item are held to it.
    ASSERT_TRUE(settle(moviePlayer.seek(5)));
    EXPECT_NEAR(moviePlayer.currentTime(), item->duration(), 1e-9);
    ASSERT_TRUE(settle(moviePlayer.seek(-1)));
    EXPECT_EQ(moviePlayer.currentTime(), 0);
}

TEST_F(MoviePlayerTest, TheSoundIsTheClockAndPlaybackStopsAtTheEnd)
{
    MoviePlayer& moviePlayer = makePlayer();
    auto item = PlayerItem::fromFile(clip);
    int ends = 0;
    auto subscription = item->playedToEnd().subscribe([&](bool) { ++ends; });
    moviePlayer.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntilReady(item));
    std::vector<double> observed;
    moviePlayer.addPeriodicTimeObserver(0.05, [&](double time) { observed.push_back(time); });

    moviePlayer.play();
    EXPECT_EQ(moviePlayer.rate().value(), 1.0f);
    EXPECT_EQ(moviePlayer.currentTime(), 0);
    const auto heard = sound->pull(0.1);
    EXPECT_NEAR(peak(heard, 0.01, 0.1), 0.5f, 0.05f);
    EXPECT_NEAR(moviePlayer.currentTime(), 0.1, 1e-6);
    ASSERT_TRUE(MainQueue::runUntil([&] { return !observed.empty() && observed.back() >= 0.1 - 1e-6; }, patience));
    ASSERT_TRUE(MainQueue::runUntil([&] { return shownFrame(moviePlayer) == 3; }, patience));

    sound->pull(1.0); // past the end
    ASSERT_TRUE(MainQueue::runUntil([&] { return ends == 1; }, patience));
    EXPECT_EQ(moviePlayer.rate().value(), 0.0f);
    EXPECT_NEAR(moviePlayer.currentTime(), item->duration(), 1e-9);
    moviePlayer.play(); // at the end nothing plays until a seek
    EXPECT_EQ(moviePlayer.rate().value(), 0.0f);

    ASSERT_TRUE(settle(moviePlayer.seek(0)));
    moviePlayer.play();
    EXPECT_EQ(moviePlayer.rate().value(), 1.0f);
    EXPECT_NEAR(peak(sound->pull(0.05), 0.01, 0.05), 0.5f, 0.05f);
    moviePlayer.pause();
    EXPECT_NEAR(moviePlayer.currentTime(), 0.05, 1e-6);
    EXPECT_FALSE(sound->isPlaying());
    subscription.dispose();
}

// While playing, the picture is the frame on screen at the clock: never the one after it, however the ticks fall
// within a frame.
TEST_F(MoviePlayerTest, PlaybackShowsTheFrameOnScreenAtTheClock)
{
    MoviePlayer& moviePlayer = makePlayer();
    auto item = PlayerItem::fromFile(clip);
    moviePlayer.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntilReady(item));
    moviePlayer.play();
    for (int step = 1; step <= 12; ++step) {
        sound->pull(0.025);
        const double time = moviePlayer.currentTime();
        const double frames = time * 30;
        if (std::abs(frames - std::round(frames)) < 1e-3) {
            continue; // on a frame's boundary either frame may show
        }
        const int expected = static_cast<int>(std::floor(frames));
        EXPECT_TRUE(MainQueue::runUntil([&] { return shownFrame(moviePlayer) == expected; }, patience))
            << time << " shows " << shownFrame(moviePlayer);
        // Later ticks at the same time keep it.
        bool ticked = false;
        const int token = moviePlayer.addPeriodicTimeObserver(0, [&](double) { ticked = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return ticked; }, patience));
        moviePlayer.removeTimeObserver(token);
        EXPECT_EQ(shownFrame(moviePlayer), expected) << time;
    }
    moviePlayer.pause();
}

TEST_F(MoviePlayerTest, ACompositionSoundsAtItsMixAndAMixChangeIsHeardAtOnce)
{
    MutableComposition composition;
    const auto track = *composition.addMutableTrack(MediaType::audio);
    composition.insertTimeRange(track, { {}, mediaTimeFromSeconds(0.5) },
        { tone, MediaType::audio, { {}, mediaTimeFromSeconds(1.0) } }, mediaTimeFromSeconds(0.5));
    auto item = PlayerItem::fromComposition(composition);
    item->setAudioMix({ { { track, 0.4f, composition.track(track)->timeRange() } } });
    MoviePlayer& moviePlayer = makePlayer();
    moviePlayer.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntilReady(item));
    EXPECT_DOUBLE_EQ(item->duration(), 1.0);

    moviePlayer.play();
    const auto first = sound->pull(0.7);
    EXPECT_LT(peak(first, 0, 0.49), 1e-4f);
    EXPECT_NEAR(peak(first, 0.51, 0.7), 0.4f, 0.01f);

    item->setAudioMix({ { { track, 0.1f, composition.track(track)->timeRange() } } });
    EXPECT_EQ(sound->starts, 2);
    EXPECT_NEAR(moviePlayer.currentTime(), 0.7, 1e-6);
    EXPECT_NEAR(peak(sound->pull(0.2), 0, 0.2), 0.1f, 0.01f);
}

} // namespace
