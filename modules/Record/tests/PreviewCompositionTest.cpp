#include "ComposedElementTestSupport.hpp"
#include "MediaTestClips.hpp"

#include <Record/PreviewComposition.hpp>
#include <Record/PreviewVideoError.hpp>

#include <Model/CameraElement.hpp>
#include <Model/VideoElement.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace record;
using platform::media::MediaTime;
using platform::media::TimeRange;

namespace {

TimeRange secondsRange(double start, double duration)
{
    return { platform::media::mediaTimeFromSeconds(start), platform::media::mediaTimeFromSeconds(duration) };
}

model::ComposedElement layer(model::ComposableElementWrapper element, std::int64_t startTick, std::int64_t duration)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(duration), startTick, std::nullopt, 0,
        nullptr);
}

model::ComposedElement camera(double startSeconds, double seconds)
{
    return layer(model::CameraElement(QUuid::createUuid()), std::llround(startSeconds * 60), std::llround(seconds * 60));
}

// A layer that only gives the project its length.
model::ComposedElement video(double seconds)
{
    return layer(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 60, {}), 0, std::llround(seconds * 60));
}

model::CompositionDocument document(std::vector<model::ComposedElement> layers)
{
    return model::CompositionDocument(model::Composition(QRectF(-32, -24, 64, 48), std::move(layers), QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, QPointF(), 1);
}

// The loudest sample of the left channel between two times of a mix.
float peak(const std::vector<float>& left, double from, double to)
{
    const auto begin = static_cast<std::size_t>(from * 44100);
    const auto end = std::min(left.size(), static_cast<std::size_t>(to * 44100));
    float loudest = 0;
    for (std::size_t index = begin; index < end; ++index) {
        loudest = std::max(loudest, std::abs(left[index]));
    }
    return loudest;
}

std::vector<float> leftChannel(platform::media::MixedAudioReader& reader)
{
    std::vector<float> left;
    while (true) {
        const platform::media::AudioBlock block = reader.read(4096);
        if (block.frameCount == 0) {
            return left;
        }
        for (int index = 0; index < block.frameCount; ++index) {
            left.push_back(block.samples[static_cast<std::size_t>(index) * 2]);
        }
    }
}

template <typename Build> std::optional<PreviewVideoError> previewErrorOf(Build build)
{
    try {
        build();
    } catch (const PreviewVideoException& error) {
        return error.code();
    }
    return std::nullopt;
}

class PreviewCompositionTest : public ::testing::Test {
protected:
    static PreviewAsset load(const std::filesystem::path& path) { return { path, platform::media::probeAsset(path) }; }

    std::shared_ptr<composition_audio_reader::CompositionAudioReader> reader(
        std::vector<platform::media::AudioMixTrack> tracks)
    {
        return std::make_shared<composition_audio_reader::CompositionAudioReader>(std::move(tracks), 0, false);
    }

    media_test::ScratchFolder folder;
    // An 8-second recording whose microphone heard a 1 kHz tone at 0.5 throughout, as the movie writer writes it.
    PreviewAsset recording = load(media_test::writeClip(folder.file("recording.mov"),
        { .frameCount = 80, .frameRate = 10, .withTone = true }));
    std::filesystem::path prerecorded = media_test::writeToneWav(folder.file("layer.wav"), 44100, 2, 4.0, 1000.0, 1.0f);
};

TEST(PreviewCompositionMergeTest, CameraRangesMergeInPassesUntilNothingChanges)
{
    struct Case {
        const char* name;
        std::vector<TimeRange> ranges;
        std::vector<TimeRange> merged;
    };
    const std::vector<Case> cases {
        { "touching", { secondsRange(0, 5), secondsRange(5, 3) }, { secondsRange(0, 8) } },
        // The first pass gives [0, 5) and [4, 6), the second [0, 6), the third changes nothing.
        { "three passes", { secondsRange(0, 2), secondsRange(4, 2), secondsRange(1, 4) }, { secondsRange(0, 6) } },
        { "apart", { secondsRange(4, 2), secondsRange(0, 2) }, { secondsRange(4, 2), secondsRange(0, 2) } },
        { "one", { secondsRange(1, 1) }, { secondsRange(1, 1) } },
        { "none", {}, {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mergeTimeRanges(c.ranges), c.merged) << c.name;
    }
}

TEST_F(PreviewCompositionTest, TheRecordedFileItselfPlaysWhenNothingNeedsSeparating)
{
    EXPECT_FALSE(makeCompositionInfo(recording, document({ video(8) }), nullptr)) << "no camera layer";
    EXPECT_FALSE(makeCompositionInfo(recording, document({ camera(0, 8) }), nullptr)) << "one camera over the movie";
    EXPECT_FALSE(makeCompositionInfo(recording, document({ camera(0, 5), camera(5, 4) }), nullptr)) << "merged";
    // Only the project's own layers count: a camera inside a nested composition does not.
    const model::Composition nested(QRectF(0, 0, 64, 48), { camera(0, 2) }, QUuid::createUuid());
    EXPECT_FALSE(makeCompositionInfo(recording, document({ video(8), layer(nested, 0, 480) }), nullptr));
}

TEST_F(PreviewCompositionTest, OneCameraWithPrerecordedSoundSeparatesTheTwo)
{
    const auto sound = reader({ media_test::mixTrack(prerecorded, 0.5f, 1.0, 0, 2.0) });
    const auto info = makeCompositionInfo(recording, document({ camera(0, 8) }), sound.get());
    ASSERT_TRUE(info);
    const auto& composition = info->avComposition;
    ASSERT_EQ(composition.tracks(platform::media::MediaType::video).size(), 1u);
    EXPECT_EQ(composition.tracks(platform::media::MediaType::video).front()->timeRange(), secondsRange(0, 8));
    ASSERT_TRUE(info->cameraAudioTrack);
    const auto& cameraSegments = composition.track(*info->cameraAudioTrack)->segments;
    ASSERT_EQ(cameraSegments.size(), 1u);
    EXPECT_NEAR(platform::media::seconds(cameraSegments.front().target.duration), 8.0, 0.05);
    ASSERT_TRUE(info->prerecAudioTracks);
    ASSERT_EQ(info->prerecAudioTracks->size(), 1u);
    const auto prerecTrack = info->prerecAudioTracks->front();
    EXPECT_EQ(composition.track(prerecTrack)->timeRange(), secondsRange(0, 3));
    EXPECT_EQ(info->prerecAudioTrackIDToAudioLevelMap->at(prerecTrack), 0.5f);
}

TEST_F(PreviewCompositionTest, CameraSoundIsCutToTheMergedRangesAndPadded)
{
    // Layers in layer order [0, 2), [4, 6), [1, 5), all seconds: one range [0, 6), then silence to the sound's end.
    const auto info = makeCompositionInfo(recording, document({ video(8), camera(0, 2), camera(4, 2), camera(1, 4) }), nullptr);
    ASSERT_TRUE(info);
    const auto& segments = info->avComposition.track(*info->cameraAudioTrack)->segments;
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].target, secondsRange(0, 6));
    EXPECT_TRUE(segments[1].isEmpty());
    EXPECT_NEAR(platform::media::seconds(segments[1].target.end()), 8.0, 0.05);
    EXPECT_FALSE(info->prerecAudioTracks);
    EXPECT_FALSE(info->prerecAudioTrackIDToAudioLevelMap);
}

TEST_F(PreviewCompositionTest, RangesApartInLayerOrderLandAtTheirOwnTimes)
{
    const auto info = makeCompositionInfo(recording, document({ video(8), camera(4, 2), camera(0, 2) }), nullptr);
    ASSERT_TRUE(info);
    const auto& segments = info->avComposition.track(*info->cameraAudioTrack)->segments;
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0].target, secondsRange(0, 2));
    EXPECT_EQ(segments[0].sourceStart, MediaTime::zero());
    EXPECT_TRUE(segments[1].isEmpty());
    EXPECT_EQ(segments[2].target, secondsRange(4, 2));
    EXPECT_EQ(segments[2].sourceStart, platform::media::mediaTimeFromSeconds(4));
}

TEST_F(PreviewCompositionTest, WhatLiesOutsideTheMovieIsLeftOut)
{
    // A camera that starts after the recording ends gives no camera track and the mix no camera parameters; a
    // prerecorded sound outside the movie gives no track, but the list exists.
    const auto sound = reader({ media_test::mixTrack(prerecorded, 1.0f, 9.0) });
    const auto info = makeCompositionInfo(recording, document({ video(8), camera(9, 2) }), sound.get());
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->cameraAudioTrack);
    ASSERT_TRUE(info->prerecAudioTracks);
    EXPECT_TRUE(info->prerecAudioTracks->empty());
    EXPECT_TRUE(info->prerecAudioTrackIDToAudioLevelMap->empty());
    EXPECT_TRUE(makeAudioMix(*info, 1, 1).inputParameters.empty());
}

TEST_F(PreviewCompositionTest, FailuresAbandonTheBuild)
{
    const auto silent = load(media_test::writeClip(folder.file("silent.mov"), { .frameCount = 20, .frameRate = 10 }));
    const auto soundOnly = load(prerecorded);
    const auto partCamera = document({ video(8), camera(0, 1) });
    EXPECT_EQ(previewErrorOf([&] { (void)makeCompositionInfo(silent, partCamera, nullptr); }),
        PreviewVideoError::audioTrackNotFound);
    EXPECT_EQ(previewErrorOf([&] { (void)makeCompositionInfo(soundOnly, partCamera, nullptr); }),
        PreviewVideoError::videoTrackNotFound);
    // A refused picture would leave sound without a movie: it fails like a refused sound track.
    EXPECT_EQ(previewErrorOf([&] { (void)makeCompositionInfo(recording, partCamera, nullptr, 0); }),
        PreviewVideoError::addMutableTrackFailed);
    EXPECT_EQ(previewErrorOf([&] { (void)makeCompositionInfo(recording, partCamera, nullptr, 1); }),
        PreviewVideoError::addMutableTrackFailed);
}

TEST_F(PreviewCompositionTest, MixLevelsMultiplyTheSourceLevel)
{
    const auto sound = reader({ media_test::mixTrack(prerecorded, 0.5f, 0, 0, 2.0) });
    auto info = makeCompositionInfo(recording, document({ video(8), camera(0, 4) }), sound.get());
    ASSERT_TRUE(info);
    const auto camera = *info->cameraAudioTrack;
    const auto prerec = info->prerecAudioTracks->front();

    const auto mix = makeAudioMix(*info, 0.8f, 0.3f);
    EXPECT_FLOAT_EQ(*mix.volume(prerec), 0.4f);
    EXPECT_FLOAT_EQ(*mix.volume(camera), 0.3f);
    EXPECT_EQ(mix.inputParameters.front().trackId, camera);

    info->prerecAudioTrackIDToAudioLevelMap->at(prerec) = 0; // its source was silent
    EXPECT_FLOAT_EQ(*makeAudioMix(*info, 0.8f, 1).volume(prerec), 0.0f);
    info->prerecAudioTrackIDToAudioLevelMap->clear(); // no level of its own: the mixer's level alone
    EXPECT_FLOAT_EQ(*makeAudioMix(*info, 0.8f, 1).volume(prerec), 0.8f);
    info->prerecAudioTrackIDToAudioLevelMap.reset();
    EXPECT_FLOAT_EQ(*makeAudioMix(*info, 0.6f, 1).volume(prerec), 0.6f);
}

TEST_F(PreviewCompositionTest, TheCompositionSoundsAsMixed)
{
    // Camera on screen [0, 2) and [4, 6); a prerecorded tone at source volume 0.5 plays [2.5, 3.5) with the
    // prerecorded level at 0.8, so at 0.4.
    const auto sound = reader({ media_test::mixTrack(prerecorded, 0.5f, 2.5, 0, 1.0) });
    const auto info = makeCompositionInfo(recording, document({ video(8), camera(4, 2), camera(0, 2) }), sound.get());
    ASSERT_TRUE(info);
    platform::media::MixedAudioReader playback(
        platform::media::audioMixTracks(info->avComposition, makeAudioMix(*info, 0.8f, 1.0f)),
        platform::media::SampleLayout::interleaved);
    const std::vector<float> left = leftChannel(playback);

    EXPECT_NEAR(peak(left, 0.1, 1.9), 0.5f, 0.05f); // camera
    EXPECT_LT(peak(left, 2.1, 2.45), 0.01f); // camera cut, nothing prerecorded yet
    EXPECT_NEAR(peak(left, 2.6, 3.4), 0.4f, 0.02f); // prerecorded alone
    EXPECT_LT(peak(left, 3.55, 3.95), 0.01f);
    EXPECT_NEAR(peak(left, 4.1, 5.9), 0.5f, 0.05f); // camera again
    EXPECT_LT(peak(left, 6.1, 7.9), 0.01f); // the padding is silence
}

TEST(PreviewVideoErrorTest, CodesFollowTheCases)
{
    EXPECT_EQ(errorCode(PreviewVideoError::addMutableTrackFailed), 0);
    EXPECT_EQ(errorCode(PreviewVideoError::nilSelf), 5);
    EXPECT_EQ(errorCode(PreviewVideoError::videoTrackNotFound), 9);
    EXPECT_EQ(describe(PreviewVideoError::unknownExportError), "PreviewVideoError.unknownExportError");
}

} // namespace
