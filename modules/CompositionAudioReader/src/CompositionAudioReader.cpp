#include "CompositionAudioReader/CompositionAudioReader.hpp"

#include <Common/Constants.hpp>
#include <Model/VideoLayerPlacement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/media/AssetProbe.hpp>

namespace composition_audio_reader {

namespace {
double seconds(std::int64_t ticks)
{
    return static_cast<double>(ticks) / common::Constants::ticksPerSecond;
}
} // namespace

std::vector<platform::media::AudioMixTrack> CompositionAudioReader::placedTracks(
    const model::Composition& composition, std::int64_t startTick, const VideoAssetLocator& locate)
{
    std::vector<platform::media::AudioMixTrack> tracks;
    // Nested compositions' video layers sound too, placed through the composition layers around them.
    for (const model::VideoLayerPlacement& placement : model::videoLayerPlacements(composition)) {
        if (placement.endTick() <= startTick) {
            continue;
        }
        const std::optional<std::filesystem::path> path = locate(*placement.layer.element.videoElement());
        if (!path) {
            continue;
        }
        platform::media::AudioMixTrack track;
        track.path = *path;
        track.volume = placement.audioLevel;
        track.timelineStart = seconds(placement.startTick - startTick);
        track.sourceStart = seconds(placement.trimTick);
        track.duration = seconds(placement.duration);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

CompositionAudioReader::CompositionAudioReader(
    std::vector<platform::media::AudioMixTrack> tracks, std::int64_t startTick, bool nonInterleaved)
    : tracks_(std::move(tracks))
    , startTick_(startTick)
    , reader_(std::make_unique<platform::media::MixedAudioReader>(
          tracks_, nonInterleaved ? platform::media::SampleLayout::planar : platform::media::SampleLayout::interleaved))
{
}

platform::async::Promise<std::shared_ptr<CompositionAudioReader>> CompositionAudioReader::make(
    const model::Composition& composition, std::int64_t startTick, bool nonInterleaved, const VideoAssetLocator& locate)
{
    using Result = std::shared_ptr<CompositionAudioReader>;
    // Placing (and locating, which may touch the store) happens here on the main thread; only files are read off it.
    std::vector<platform::media::AudioMixTrack> candidates = placedTracks(composition, startTick, locate);
    // Not a structured binding: lambdas below capture the resolver.
    auto pending = platform::async::Promise<Result>::pending();
    auto promise = std::move(pending.first);
    const auto resolver = pending.second;
    platform::async::globalQueue().async([candidates = std::move(candidates), startTick, nonInterleaved, resolver] {
        try {
            std::vector<platform::media::AudioMixTrack> sounding;
            for (const auto& track : candidates) {
                if (!platform::media::probeAsset(track.path).audioTracks.empty()) {
                    sounding.push_back(track);
                }
            }
            Result reader = sounding.empty()
                ? nullptr
                : std::make_shared<CompositionAudioReader>(std::move(sounding), startTick, nonInterleaved);
            platform::async::MainQueue::async([resolver, reader] { resolver.fulfill(reader); });
        } catch (...) {
            platform::async::MainQueue::async([resolver, error = std::current_exception()] { resolver.reject(error); });
        }
    });
    return promise;
}

} // namespace composition_audio_reader
