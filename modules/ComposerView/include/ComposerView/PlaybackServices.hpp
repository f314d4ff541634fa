#pragma once

#include <Model/Composition.hpp>
#include <Record/RecordingServices.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <MetalGlobals/DisplayLink.hpp>
#include <platform/async/Promise.hpp>
#include <platform/media/AudioOutput.hpp>

#include <functional>
#include <memory>

namespace composer_view {

// What the editor's playback takes from outside.
struct PlaybackServices {
    // The movie files of the composition's video layers.
    std::function<platform::async::Promise<sequential_video_reader::VideoAssetLocator>(const model::Composition&)>
        locateVideos;
    // Where the sound plays.
    std::function<std::unique_ptr<platform::media::AudioOutput>()> makeAudioOutput;
    // The frame clock.
    std::function<std::unique_ptr<metal_globals::DisplayLink>()> makeDisplayLink;

    // The absent members filled in: the movies where `locateVideos` finds them, the application's sound device and
    // a timer as the frame clock.
    [[nodiscard]] PlaybackServices resolved(const record::VideoLocation& locateVideos) const;
};

} // namespace composer_view
