#include <platform/media/AudioOutput.hpp>
#include <platform/media/HostClock.hpp>
#include "MediaTestClips.hpp"
#include "WaitUntil.hpp"

#include <platform/media/MediaError.hpp>
#include <platform/media/MixedAudioReader.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>

using namespace platform::media;

namespace {

TEST(NullAudioOutputTest, StartsAtTheHostTimeAndConsumesNoFasterThanRealTime)
{
    auto output = makeNullAudioOutput();
    std::atomic<double> firstCall { 0 };
    std::atomic<long long> asked { 0 };
    const auto heldByTheOutput = std::make_shared<int>(0);
    const double start = hostTimeNow() + 0.05;
    output->start(
        [&, heldByTheOutput](float* samples, int frameCount) {
            double expected = 0;
            firstCall.compare_exchange_strong(expected, hostTimeNow());
            std::fill(samples, samples + frameCount * 2, 0.0f);
            asked += frameCount;
            return frameCount;
        },
        start);
    EXPECT_TRUE(output->isPlaying());
    EXPECT_THROW(output->start([](float*, int) { return 0; }, start), MediaException);
    ASSERT_TRUE(media_test::waitUntil([&] { return asked >= 44100 / 5; }));
    output->stop();
    // Read after stopping, so every chunk was pulled before this moment.
    const double elapsed = hostTimeNow() - start;
    EXPECT_FALSE(output->isPlaying());
    EXPECT_GE(firstCall.load(), start);
    // Never ahead of the clock by more than one 10 ms chunk.
    EXPECT_LE(static_cast<double>(output->renderedFrameCount()), elapsed * 44100 + 441);
    EXPECT_EQ(output->renderedFrameCount(), asked.load());
    // Stopped, it no longer holds the callback, so nothing can call it again.
    EXPECT_EQ(heldByTheOutput.use_count(), 1);
}

TEST(NullAudioOutputTest, EndsWhenTheSoundEnds)
{
    auto output = makeNullAudioOutput();
    std::atomic<int> calls { 0 };
    output->start(
        [&](float*, int frameCount) {
            ++calls;
            return calls < 3 ? frameCount : frameCount / 2;
        },
        hostTimeNow());
    ASSERT_TRUE(media_test::waitUntil([&] { return !output->isPlaying(); }));
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(output->renderedFrameCount(), 441 * 2 + 220);
    output->stop();
    // It can be started again after it ended.
    output->start([](float*, int) { return 0; }, hostTimeNow());
    output->stop();
}

TEST(NullAudioOutputTest, PlaysAWholeMixInterleavedWhateverItsLayout)
{
    media_test::ScratchFolder folder;
    const auto tone = media_test::writeToneWav(folder.file("tone.wav"), 44100, 2, 0.25, 1000.0, 1.0f);
    for (const SampleLayout layout : { SampleLayout::planar, SampleLayout::interleaved }) {
        auto mix = std::make_shared<MixedAudioReader>(
            std::vector { media_test::mixTrack(tone, 0.5f, 0.1) }, layout);
        const auto expectedFrames = mix->frameCount();
        std::vector<float> played;
        auto render = mixRenderCallback(mix);
        auto output = makeNullAudioOutput();
        output->start(
            [&](float* samples, int frameCount) {
                const int written = render(samples, frameCount);
                played.insert(played.end(), samples, samples + static_cast<std::ptrdiff_t>(written) * 2);
                return written;
            },
            hostTimeNow());
        ASSERT_TRUE(media_test::waitUntil([&] { return !output->isPlaying(); }));
        output->stop();
        ASSERT_EQ(static_cast<int64_t>(played.size()), expectedFrames * 2);
        EXPECT_EQ(output->renderedFrameCount(), expectedFrames);
        for (const int sample : { 0, 4409, 4410, 4411, 6000, 15434 }) {
            const float expected = sample < 4410
                ? 0.0f
                : static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000.0 * (sample - 4410) / 44100.0));
            EXPECT_NEAR(played[static_cast<std::size_t>(sample) * 2], expected, 1e-6) << sample;
            EXPECT_NEAR(played[static_cast<std::size_t>(sample) * 2 + 1], expected, 1e-6) << sample;
        }
    }
}

} // namespace
