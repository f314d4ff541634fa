#pragma once

#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MediaComposition.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace record {

// A recorded movie file as the preview loaded it.
struct PreviewAsset {
    std::filesystem::path path;
    platform::media::AssetProperties properties;
};

// The playback composition of a recording: its picture, the camera sound cut to the times a camera layer shows,
// and the video layers' prerecorded sound as tracks of their own, so that the two can be mixed apart.
struct AVCompositionInfo {
    platform::media::MutableComposition avComposition;
    // None when no camera layer starts within the movie.
    std::optional<platform::media::TrackId> cameraAudioTrack;
    // In the order added; none without an audio reader, empty when the reader had no track within the movie.
    std::optional<std::vector<platform::media::TrackId>> prerecAudioTracks;
    // Each prerecorded track's level in the reader's own mix; none without an audio reader.
    std::optional<std::map<platform::media::TrackId, float>> prerecAudioTrackIDToAudioLevelMap;
};

// None when the recorded file itself is to be played: no camera layer, or one camera range over the whole movie
// and no prerecorded sound. Throws PreviewVideoException (videoTrackNotFound, audioTrackNotFound,
// addMutableTrackFailed, the last also when the composition refuses the picture) or the media layer's error
// for a range it cannot insert.
[[nodiscard]] std::optional<AVCompositionInfo> makeCompositionInfo(const PreviewAsset& asset,
    const model::CompositionDocument& compositionDocument,
    const composition_audio_reader::CompositionAudioReader* audioReader,
    std::size_t trackCapacity = platform::media::MutableComposition::defaultTrackCapacity);

// The camera track at `cameraAudioLevel`; each prerecorded track at `prerecAudioLevel` times its own level.
[[nodiscard]] platform::media::AudioMix makeAudioMix(
    const AVCompositionInfo& compositionInfo, float prerecAudioLevel, float cameraAudioLevel);

// The camera ranges merged in passes until a pass merges nothing more; in the order they first appeared.
[[nodiscard]] std::vector<platform::media::TimeRange> mergeTimeRanges(std::vector<platform::media::TimeRange> ranges);

} // namespace record
