#include <AudioPlayer/AudioPlayer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/HostClock.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

namespace {

using audio_player::AudioPlayer;
using audio_player::AudioSampleBuffer;

// Blocks of a constant level per block (block i holds i + 1 on the left, -(i + 1) on the right).
class FakeReader final : public audio_player::AudioSampleReader {
public:
    explicit FakeReader(const std::vector<int>& frameCounts)
    {
        float level = 1;
        for (const int n : frameCounts) {
            AudioSampleBuffer buffer { n, std::vector<float>(2 * static_cast<std::size_t>(n)) };
            std::fill_n(buffer.data.begin(), n, level);
            std::fill_n(buffer.data.begin() + n, n, -level);
            blocks.push_back(std::move(buffer));
            level += 1;
        }
    }
    bool isReading() const override { return true; }
    std::optional<AudioSampleBuffer> copyNextSampleBuffer() override
    {
        if (blocks.empty()) {
            return std::nullopt;
        }
        AudioSampleBuffer next = std::move(blocks.front());
        blocks.pop_front();
        return next;
    }
    std::deque<AudioSampleBuffer> blocks;
};

// What the null output pulled, kept for the test: every left sample and where each start began.
struct Pulled {
    std::mutex mutex;
    std::vector<float> left;
    std::vector<double> startHostTimes;
    int starts = 0;

    std::optional<std::size_t> firstSound()
    {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (left[i] != 0) {
                return i;
            }
        }
        return std::nullopt;
    }
    std::vector<float> levels()
    {
        std::lock_guard lock(mutex);
        std::vector<float> out;
        for (const float value : left) {
            if (value != 0 && (out.empty() || out.back() != value)) {
                out.push_back(value);
            }
        }
        return out;
    }
};

class RecordingOutput final : public platform::media::AudioOutput {
public:
    explicit RecordingOutput(std::shared_ptr<Pulled> pulled)
        : pulled_(std::move(pulled))
    {
    }
    void start(platform::media::AudioRenderCallback render, double hostTime) override
    {
        {
            std::lock_guard lock(pulled_->mutex);
            pulled_->startHostTimes.push_back(hostTime);
            ++pulled_->starts;
        }
        inner_->start(
            [render = std::move(render), pulled = pulled_](float* interleaved, int frameCount) {
                const int written = render(interleaved, frameCount);
                std::lock_guard lock(pulled->mutex);
                for (int i = 0; i < written; ++i) {
                    pulled->left.push_back(interleaved[2 * i]);
                }
                return written;
            },
            hostTime);
    }
    void stop() override { inner_->stop(); }
    bool isPlaying() const override { return inner_->isPlaying(); }
    long long renderedFrameCount() const override { return inner_->renderedFrameCount(); }

private:
    std::shared_ptr<Pulled> pulled_;
    std::unique_ptr<platform::media::AudioOutput> inner_ = platform::media::makeNullAudioOutput();
};

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(20));
}

class AudioPlayerTest : public ::testing::Test {
protected:
    std::unique_ptr<AudioPlayer> make(std::unique_ptr<audio_player::AudioSampleReader> reader, bool microphone = false)
    {
        return std::make_unique<AudioPlayer>(std::move(reader), microphone, std::make_unique<RecordingOutput>(pulled));
    }
    std::shared_ptr<Pulled> pulled = std::make_shared<Pulled>();
};

TEST_F(AudioPlayerTest, WithoutAReaderOnlyTheOutputRuns)
{
    auto player = make(nullptr);
    EXPECT_TRUE(player->isRunning());
    EXPECT_FALSE(player->hasPlayerNode());
    EXPECT_EQ(player->microphoneVolume(), 0);
    player->setMicrophoneVolume(0.7F);
    EXPECT_EQ(player->microphoneVolume(), 0);
    player->pause();
    EXPECT_FALSE(player->isRunning());
    player->play(std::nullopt);
    EXPECT_TRUE(player->isRunning());
    EXPECT_EQ(pulled->starts, 2);
}

TEST_F(AudioPlayerTest, MicrophoneGoesThroughItsVolume)
{
    auto player = make(nullptr, true);
    EXPECT_EQ(player->microphoneVolume(), 1.0F);
    player->setMicrophoneVolume(0.5F);
    EXPECT_EQ(player->microphoneVolume(), 0.5F);
    const std::vector<float> voice(2 * 100, 0.8F);
    player->feedMicrophone(voice.data(), 100);
    ASSERT_TRUE(waitFor([this] { return !pulled->levels().empty(); }));
    EXPECT_EQ(pulled->levels().front(), 0.4F);
}

TEST_F(AudioPlayerTest, FewerThanFourBlocksAreAllQueuedBeforePlay)
{
    auto player = make(std::make_unique<FakeReader>(std::vector<int> { 100, 100, 100 }));
    EXPECT_TRUE(player->isDone());
    EXPECT_EQ(player->scheduledBufferCount(), 3);
    EXPECT_TRUE(pulled->levels().empty()) << "nothing plays before play()";
    player->play(std::nullopt);
    ASSERT_TRUE(waitFor([this] { return pulled->levels().size() == 3; }));
    EXPECT_EQ(pulled->levels(), (std::vector<float> { 1, 2, 3 }));
    EXPECT_EQ(player->scheduledBufferCount(), 0);
}

TEST_F(AudioPlayerTest, LargerBlocksRegrowTheirSlotAndSmallerOnesReuseIt)
{
    auto player = make(std::make_unique<FakeReader>(std::vector<int> { 100, 100, 100, 100, 300, 50 }));
    EXPECT_FALSE(player->isDone());
    for (const auto& slot : player->ringSlots()) {
        EXPECT_EQ(slot.capacity, 100);
    }
    player->play(std::nullopt);
    ASSERT_TRUE(waitFor([this] { return pulled->levels().size() == 6; }));
    ASSERT_TRUE(waitFor([&player] { return player->isDone(); }));
    const auto slots = player->ringSlots();
    EXPECT_EQ(slots[0].capacity, 300);
    EXPECT_EQ(slots[0].frameLength, 300);
    EXPECT_EQ(slots[1].capacity, 100);
    EXPECT_EQ(slots[1].frameLength, 50);
    EXPECT_EQ(pulled->levels(), (std::vector<float> { 1, 2, 3, 4, 5, 6 }));
}

TEST_F(AudioPlayerTest, PlayWhileRunningKeepsTheOutputAndPlayAfterStopGoesOn)
{
    auto player = make(std::make_unique<FakeReader>(std::vector<int>(12, 2000)));
    player->play(std::nullopt);
    player->play(std::nullopt);
    EXPECT_EQ(pulled->starts, 1);
    ASSERT_TRUE(waitFor([this] { return pulled->levels().size() >= 2; }));
    player->stop();
    EXPECT_FALSE(player->isRunning());
    // The dropped blocks are replaced by the next ones, which wait for play.
    ASSERT_TRUE(waitFor([&player] { return player->scheduledBufferCount() == 4 || player->isDone(); }));
    const std::size_t heard = pulled->levels().size();
    player->play(std::nullopt);
    EXPECT_TRUE(player->isRunning());
    EXPECT_EQ(pulled->starts, 2);
    ASSERT_TRUE(waitFor([this, heard] { return pulled->levels().size() > heard; }));
    const auto levels = pulled->levels();
    EXPECT_GT(levels[heard], levels[heard - 1]);
}

TEST_F(AudioPlayerTest, FirstSampleAtTheRequestedHostTime)
{
    auto player = make(std::make_unique<FakeReader>(std::vector<int> { 4410, 4410 }));
    const double at = platform::media::hostTimeNow() + 0.1;
    player->play(at);
    ASSERT_TRUE(waitFor([this] { return pulled->firstSound().has_value(); }));
    const double expected = (at - pulled->startHostTimes.front()) * AudioPlayer::sampleRate;
    EXPECT_NEAR(static_cast<double>(*pulled->firstSound()), expected, 1.0);
}

TEST_F(AudioPlayerTest, BlockShorterThanItsFramesEndsTheSound)
{
    auto reader = std::make_unique<FakeReader>(std::vector<int> { 100, 100, 100 });
    reader->blocks[1].data.resize(150);
    auto player = make(std::move(reader));
    EXPECT_TRUE(player->isDone());
    EXPECT_EQ(player->scheduledBufferCount(), 1);
}

} // namespace
