#include "MediaTestClips.hpp"

#include <platform/media/MediaError.hpp>
#include <platform/media/MixedAudioReader.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform::media;

namespace {

// Reads a whole mix into one left and one right channel.
struct Channels {
    std::vector<float> left;
    std::vector<float> right;
};

Channels readAll(MixedAudioReader& reader, int blockFrames = 1000)
{
    Channels channels;
    while (true) {
        const AudioBlock block = reader.read(blockFrames);
        if (block.frameCount == 0) {
            return channels;
        }
        EXPECT_EQ(block.samples.size(), static_cast<std::size_t>(block.frameCount) * 2);
        for (int index = 0; index < block.frameCount; ++index) {
            const bool planar = reader.layout() == SampleLayout::planar;
            const auto left = planar ? index : index * 2;
            const auto right = planar ? block.frameCount + index : index * 2 + 1;
            channels.left.push_back(block.samples[static_cast<std::size_t>(left)]);
            channels.right.push_back(block.samples[static_cast<std::size_t>(right)]);
        }
    }
}

float tone(double amplitude, int sample) { return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 1000.0 * sample / 44100.0)); }

class MixedAudioReaderTest : public ::testing::Test {
protected:
    media_test::ScratchFolder folder;
    std::filesystem::path stereoTone = media_test::writeToneWav(folder.file("tone.wav"), 44100, 2, 2.0, 1000.0, 1.0f);
};

TEST_F(MixedAudioReaderTest, ATrackAtHalfVolumeStartingAtOneSecondLandsOnItsSample)
{
    // A layer starting at tick 60 of a mix that starts at tick 0: one second in.
    for (const SampleLayout layout : { SampleLayout::interleaved, SampleLayout::planar }) {
        MixedAudioReader reader({ media_test::mixTrack(stereoTone, 0.5f, 1.0) }, layout);
        EXPECT_EQ(reader.frameCount(), 3 * 44100);
        const Channels mix = readAll(reader, 777);
        ASSERT_EQ(mix.left.size(), 3u * 44100);
        for (int sample = 0; sample < 44100; ++sample) {
            ASSERT_EQ(mix.left[static_cast<std::size_t>(sample)], 0.0f) << sample;
        }
        for (const int offset : { 0, 1, 11, 22, 33, 1000, 44099, 88199 }) {
            const auto at = static_cast<std::size_t>(44100 + offset);
            EXPECT_NEAR(mix.left[at], tone(0.5, offset), 1e-6) << offset;
            EXPECT_NEAR(mix.right[at], tone(0.5, offset), 1e-6) << offset;
        }
        float peak = 0;
        for (std::size_t at = 44100; at < mix.left.size(); ++at) {
            peak = std::max(peak, std::abs(mix.left[at]));
        }
        EXPECT_NEAR(peak, 0.5f, 1e-3);
    }
}

TEST_F(MixedAudioReaderTest, TracksSumWithTheirVolumesOffsetsAndTrims)
{
    const auto mono = media_test::writeToneWav(folder.file("mono.wav"), 44100, 1, 1.0, 1000.0, 1.0f);
    const struct {
        const char* name;
        std::vector<AudioMixTrack> tracks;
        int64_t length;
        std::function<float(int)> expected; // left channel at a sample
    } cases[] = {
        { "two tracks summed", { media_test::mixTrack(stereoTone, 0.25f, 0.0), media_test::mixTrack(stereoTone, 0.5f, 0.0) }, 88200,
            [](int s) { return tone(0.75, s); } },
        { "source start skips into the file", { media_test::mixTrack(stereoTone, 1.0f, 0.0, 0.5) }, 66150,
            [](int s) { return tone(1.0, s + 22050); } },
        { "negative timeline start skips the part before the mix", { media_test::mixTrack(stereoTone, 1.0f, -0.25) }, 77175,
            [](int s) { return tone(1.0, s + 11025); } },
        { "duration trims the end", { media_test::mixTrack(stereoTone, 1.0f, 0.5, 0.0, 0.25) }, 33075,
            [](int s) { return s < 22050 ? 0.0f : tone(1.0, s - 22050); } },
        { "mono plays in both channels at full level", { media_test::mixTrack(mono, 1.0f, 0.0) }, 44100,
            [](int s) { return tone(1.0, s); } },
    };
    for (const auto& testCase : cases) {
        MixedAudioReader reader(testCase.tracks, SampleLayout::interleaved);
        EXPECT_EQ(reader.frameCount(), testCase.length) << testCase.name;
        const Channels mix = readAll(reader);
        ASSERT_EQ(static_cast<int64_t>(mix.left.size()), testCase.length) << testCase.name;
        for (int sample = 0; sample < testCase.length; sample += 97) {
            EXPECT_NEAR(mix.left[static_cast<std::size_t>(sample)], testCase.expected(sample), 1e-5)
                << testCase.name << " at " << sample;
            EXPECT_EQ(mix.left[static_cast<std::size_t>(sample)], mix.right[static_cast<std::size_t>(sample)]);
        }
    }
}

TEST_F(MixedAudioReaderTest, OtherRatesAreResampledTo44100)
{
    const auto tone48k = media_test::writeToneWav(folder.file("48k.wav"), 48000, 2, 1.0, 1000.0, 0.5f);
    MixedAudioReader reader({ media_test::mixTrack(tone48k, 1.0f, 0.0) }, SampleLayout::planar);
    EXPECT_EQ(reader.frameCount(), 44100);
    const Channels mix = readAll(reader);
    ASSERT_EQ(mix.left.size(), 44100u);
    // A 1 kHz tone still: its power is that of a sine of amplitude 0.5, and it crosses zero 2000 times a second.
    double power = 0;
    int crossings = 0;
    for (std::size_t at = 4410; at < 39690; ++at) {
        power += mix.left[at] * mix.left[at];
        crossings += (mix.left[at - 1] < 0) != (mix.left[at] < 0) ? 1 : 0;
    }
    EXPECT_NEAR(std::sqrt(power / (39690 - 4410)), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(crossings, 1600, 4);
}

TEST_F(MixedAudioReaderTest, TheToneOfAWrittenMovieComesBackThroughTheAacRoundTrip)
{
    media_test::ClipSpec spec;
    spec.frameCount = 30;
    spec.withTone = true;
    const auto movie = media_test::writeClip(folder.file("tone.mov"), spec);
    MixedAudioReader reader({ media_test::mixTrack(movie, 0.5f, 1.0) }, SampleLayout::interleaved);
    EXPECT_NEAR(static_cast<double>(reader.frameCount()), 2 * 44100, 1100);
    const Channels mix = readAll(reader);
    int onset = -1;
    for (std::size_t at = 0; at < mix.left.size(); ++at) {
        if (std::abs(mix.left[at]) > 0.05f) {
            onset = static_cast<int>(at);
            break;
        }
    }
    EXPECT_NEAR(onset, 44100, 32);
    double power = 0;
    for (std::size_t at = 44100 + 4410; at < 44100 + 39690; ++at) {
        power += mix.left[at] * mix.left[at];
    }
    EXPECT_NEAR(std::sqrt(power / 35280), 0.25 / std::sqrt(2.0), 0.01); // 0.5 written, at half volume
}

TEST_F(MixedAudioReaderTest, AMovieWithoutSoundIsRefused)
{
    const auto silent = media_test::writeClip(folder.file("silent.mov"), {});
    try {
        MixedAudioReader reader({ media_test::mixTrack(silent) }, SampleLayout::planar);
        FAIL() << "a movie without sound was mixed";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::noAudioTrack);
    }
}

TEST_F(MixedAudioReaderTest, AnEmptyMixEndsAtOnce)
{
    MixedAudioReader reader({}, SampleLayout::planar);
    EXPECT_EQ(reader.frameCount(), 0);
    EXPECT_EQ(reader.read().frameCount, 0);
}

} // namespace
