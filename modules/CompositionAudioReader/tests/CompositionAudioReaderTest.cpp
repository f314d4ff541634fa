#include "ComposedElementTestSupport.hpp"
#include "MediaTestClips.hpp"

#include <CompositionAudioReader/CompositionAudioReader.hpp>

#include <Model/CameraElement.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using composition_audio_reader::CompositionAudioReader;
using platform::async::MainQueue;

namespace {

constexpr std::chrono::seconds patience { 60 };

model::ComposedElement layer(model::ComposableElementWrapper element, std::int64_t layerIndex, std::int64_t startTick,
    std::int64_t trimTick, std::int64_t duration, float audioLevel)
{
    return model::ComposedElement(audioLevel, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(),
        false, layerIndex, nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(duration), startTick,
        std::nullopt, trimTick, nullptr);
}

model::VideoElement video()
{
    return model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 60, {});
}

class CompositionAudioReaderTest : public ::testing::Test {
protected:
    std::shared_ptr<CompositionAudioReader> make(
        const model::Composition& composition, std::int64_t startTick, bool nonInterleaved)
    {
        bool settled = false;
        std::shared_ptr<CompositionAudioReader> result;
        CompositionAudioReader::make(composition, startTick, nonInterleaved, locator())
            .then([&](std::shared_ptr<CompositionAudioReader> reader) {
                result = std::move(reader);
                settled = true;
            });
        EXPECT_TRUE(MainQueue::runUntil([&] { return settled; }, patience));
        return result;
    }

    composition_audio_reader::VideoAssetLocator locator()
    {
        return [this](const model::VideoElement& element) -> std::optional<std::filesystem::path> {
            const auto found = files.find(element.id());
            return found == files.end() ? std::nullopt : std::optional(found->second);
        };
    }

    media_test::ScratchFolder folder;
    // One second of frames with a 1 kHz tone at amplitude 0.5, and the same without sound.
    std::filesystem::path toneClip
        = media_test::writeClip(folder.file("tone.mov"), { .frameCount = 30, .withTone = true });
    std::filesystem::path silentClip = media_test::writeClip(folder.file("silent.mov"), { .frameCount = 30 });
    std::map<QUuid, std::filesystem::path> files;
};

// The first sample louder than a small threshold, and the RMS of a stretch after it.
struct Onset {
    int sample = -1;
    double rms = 0;
};

Onset measure(CompositionAudioReader& reader)
{
    std::vector<float> left;
    auto& mix = reader.audioReader();
    while (true) {
        const auto block = mix.read(4096);
        if (block.frameCount == 0) {
            break;
        }
        for (int index = 0; index < block.frameCount; ++index) {
            left.push_back(block.samples[static_cast<std::size_t>(
                mix.layout() == platform::media::SampleLayout::planar ? index : index * 2)]);
        }
    }
    Onset onset;
    for (std::size_t at = 0; at < left.size(); ++at) {
        if (std::abs(left[at]) > 0.03f) {
            onset.sample = static_cast<int>(at);
            break;
        }
    }
    if (onset.sample >= 0 && left.size() > static_cast<std::size_t>(onset.sample) + 8820) {
        double power = 0;
        for (std::size_t at = static_cast<std::size_t>(onset.sample) + 2205;
             at < static_cast<std::size_t>(onset.sample) + 8820; ++at) {
            power += left[at] * left[at];
        }
        onset.rms = std::sqrt(power / 6615);
    }
    return onset;
}

TEST_F(CompositionAudioReaderTest, ALayerAtHalfVolumeStartingAtTick60SoundsOneSecondIn)
{
    const model::VideoElement toned = video();
    const model::VideoElement silent = video();
    files[toned.id()] = toneClip;
    files[silent.id()] = silentClip;
    const model::Composition composition(QRectF(0, 0, 640, 480),
        { layer(silent, 0, 0, 0, 30, 1.0f), layer(toned, 1, 60, 0, 60, 0.5f),
            layer(model::CameraElement(QUuid::createUuid()), 2, 0, 0, 200, 1.0f) },
        QUuid::createUuid());
    for (const bool nonInterleaved : { true, false }) {
        const auto reader = make(composition, 0, nonInterleaved);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->isNonInterleaved(), nonInterleaved);
        ASSERT_EQ(reader->audioComposition().size(), 1u); // the silent clip adds no track
        EXPECT_EQ(reader->audioComposition()[0].volume, 0.5f);
        EXPECT_EQ(reader->audioComposition()[0].timelineStart, 1.0);
        EXPECT_NEAR(static_cast<double>(reader->audioReader().frameCount()), 2 * 44100, 1100);
        const Onset onset = measure(*reader);
        EXPECT_NEAR(onset.sample, 44100, 32);
        EXPECT_NEAR(onset.rms, 0.25 / std::sqrt(2.0), 0.01);
    }
}

TEST_F(CompositionAudioReaderTest, StartTickAndTrimShiftWhereTheSoundLands)
{
    const model::VideoElement toned = video();
    files[toned.id()] = toneClip;
    const struct {
        const char* name;
        std::int64_t layerStart;
        std::int64_t trim;
        std::int64_t duration;
        std::int64_t startTick;
        double timelineStart;
        double sourceStart;
        int onset;
        int length;
    } cases[] = {
        { "start tick before the layer", 60, 0, 60, 30, 0.5, 0.0, 22050, 66150 },
        { "start tick inside the layer", 60, 0, 60, 90, -0.5, 0.0, 0, 22050 },
        { "trimmed layer", 0, 30, 30, 0, 0.0, 0.5, 0, 22050 },
    };
    for (const auto& testCase : cases) {
        const model::Composition composition(QRectF(0, 0, 640, 480),
            { layer(toned, 0, testCase.layerStart, testCase.trim, testCase.duration, 1.0f) }, QUuid::createUuid());
        const auto reader = make(composition, testCase.startTick, true);
        ASSERT_TRUE(reader) << testCase.name;
        const auto& track = reader->audioComposition().at(0);
        EXPECT_EQ(track.timelineStart, testCase.timelineStart) << testCase.name;
        EXPECT_EQ(track.sourceStart, testCase.sourceStart) << testCase.name;
        EXPECT_NEAR(static_cast<double>(reader->audioReader().frameCount()), testCase.length, 1100) << testCase.name;
        EXPECT_NEAR(measure(*reader).sample, testCase.onset, 32) << testCase.name;
    }
}

TEST_F(CompositionAudioReaderTest, NoReaderWithoutSoundingVideoLayers)
{
    const model::VideoElement silent = video();
    const model::VideoElement unavailable = video();
    files[silent.id()] = silentClip;
    const struct {
        const char* name;
        std::vector<model::ComposedElement> layers;
    } cases[] = {
        { "no layers", {} },
        { "only a camera", { layer(model::CameraElement(QUuid::createUuid()), 0, 0, 0, 60, 1.0f) } },
        { "a silent clip", { layer(silent, 0, 0, 0, 60, 1.0f) } },
        { "a clip without a file", { layer(unavailable, 0, 0, 0, 60, 1.0f) } },
    };
    for (const auto& testCase : cases) {
        const model::Composition composition(QRectF(0, 0, 640, 480), testCase.layers, QUuid::createUuid());
        EXPECT_EQ(make(composition, 0, true), nullptr) << testCase.name;
    }
}

} // namespace

namespace {

TEST_F(CompositionAudioReaderTest, NestedClipsSoundWhereTheirCompositionsShowThem)
{
    const model::VideoElement toned = video();
    files[toned.id()] = toneClip;
    const QRectF canvas(0, 0, 640, 480);
    // Depth 1: the composition shows from tick 30, 15 ticks into itself; its clip starts at its tick 0, 6 into the
    // movie, at half volume: heard from tick 30, 21 ticks into the movie. Depth 2 wraps that once more from tick
    // 60 at half volume again, skipping 12 ticks of it.
    const model::Composition inner(canvas, { layer(toned, 0, 0, 6, 54, 0.5f) }, QUuid::createUuid());
    const model::Composition depthOne(canvas, { layer(inner, 0, 30, 15, 60, 1.0f) }, QUuid::createUuid());
    const model::Composition middle(canvas, { layer(inner, 0, 0, 15, 60, 1.0f) }, QUuid::createUuid());
    const model::Composition depthTwo(canvas, { layer(middle, 0, 60, 12, 40, 0.5f) }, QUuid::createUuid());
    const struct {
        const char* name;
        const model::Composition& composition;
        double timelineStart;
        double sourceStart;
        double duration;
        float volume;
    } cases[] = {
        { "depth 1", depthOne, 0.5, 21 / 60.0, 39 / 60.0, 0.5f },
        { "depth 2", depthTwo, 1.0, 33 / 60.0, 27 / 60.0, 0.25f },
    };
    for (const auto& testCase : cases) {
        const auto reader = make(testCase.composition, 0, true);
        ASSERT_TRUE(reader) << testCase.name;
        ASSERT_EQ(reader->audioComposition().size(), 1u) << testCase.name;
        const auto& track = reader->audioComposition()[0];
        EXPECT_DOUBLE_EQ(track.timelineStart, testCase.timelineStart) << testCase.name;
        EXPECT_DOUBLE_EQ(track.sourceStart, testCase.sourceStart) << testCase.name;
        EXPECT_DOUBLE_EQ(track.duration.value_or(-1), testCase.duration) << testCase.name;
        EXPECT_EQ(track.volume, testCase.volume) << testCase.name;
        EXPECT_NEAR(measure(*reader).sample, static_cast<int>(testCase.timelineStart * 44100), 32) << testCase.name;
    }
}

} // namespace
