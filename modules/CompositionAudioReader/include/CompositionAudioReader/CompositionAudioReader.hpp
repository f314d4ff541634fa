#pragma once

#include <Model/Composition.hpp>
#include <Model/VideoElement.hpp>

#include <platform/async/Promise.hpp>
#include <platform/media/MixedAudioReader.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace composition_audio_reader {

// Where a video element's movie file is, or none when it is not available.
using VideoAssetLocator = std::function<std::optional<std::filesystem::path>(const model::VideoElement&)>;

// The mixed sound of a composition's video layers from a start tick to the end, as 44,100 Hz stereo float,
// interleaved or planar.
class CompositionAudioReader {
public:
    // Loads the video layers' movies on a background queue and settles on the main queue: none when no video
    // layer's movie carries sound (or none is available); otherwise a reader whose sound starts at `startTick`.
    // A layer's sound begins at its start tick (relative to `startTick`), starts `trimTick` into its movie, lasts
    // as long as the layer and plays at the layer's audio level. Rejects with the media layer's error for a movie
    // that cannot be read.
    static platform::async::Promise<std::shared_ptr<CompositionAudioReader>> make(const model::Composition& composition,
        std::int64_t startTick, bool nonInterleaved, const VideoAssetLocator& locate);

    // The placed sound tracks (file, volume, timeline start, source start, length) in layer order.
    [[nodiscard]] const std::vector<platform::media::AudioMixTrack>& audioComposition() const { return tracks_; }
    [[nodiscard]] platform::media::MixedAudioReader& audioReader() { return *reader_; }
    [[nodiscard]] std::int64_t startTick() const { return startTick_; }
    [[nodiscard]] bool isNonInterleaved() const { return reader_->layout() == platform::media::SampleLayout::planar; }

    // The video layers' movies (nested compositions' included, depth first) placed for a mix starting at
    // `startTick`, in layer order; layers that end before it or whose movie is not available are left out (make()
    // also leaves out movies without sound).
    static std::vector<platform::media::AudioMixTrack> placedTracks(
        const model::Composition& composition, std::int64_t startTick, const VideoAssetLocator& locate);

    CompositionAudioReader(
        std::vector<platform::media::AudioMixTrack> tracks, std::int64_t startTick, bool nonInterleaved);

private:
    std::vector<platform::media::AudioMixTrack> tracks_;
    std::int64_t startTick_;
    std::unique_ptr<platform::media::MixedAudioReader> reader_;
};

} // namespace composition_audio_reader
