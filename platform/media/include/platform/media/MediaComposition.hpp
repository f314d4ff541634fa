#pragma once

#include <platform/media/MixedAudioReader.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ratio>
#include <vector>

namespace platform::media {

// Time on a composition's timeline. One unit is 1/3,000,000 s so that both the 60-per-second ticks of a project
// and the microseconds of a probed file are held exactly: ranges built from either compare, touch and merge
// without rounding.
using MediaTime = std::chrono::duration<std::int64_t, std::ratio<1, 3'000'000>>;

[[nodiscard]] MediaTime mediaTimeFromTicks(std::int64_t ticks); // 60 ticks per second
[[nodiscard]] MediaTime mediaTimeFromSeconds(double seconds); // rounded to the microsecond
[[nodiscard]] double seconds(MediaTime time);

struct TimeRange {
    MediaTime start {};
    MediaTime duration {};

    [[nodiscard]] MediaTime end() const { return start + duration; }
    [[nodiscard]] bool isEmpty() const { return duration <= MediaTime::zero(); }
    [[nodiscard]] bool contains(const TimeRange& other) const;
    // The overlap; empty (at the later start) when the two do not overlap.
    [[nodiscard]] TimeRange intersection(const TimeRange& other) const;
    // The smallest range holding both.
    [[nodiscard]] TimeRange unionWith(const TimeRange& other) const;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

enum class MediaType { video, audio };

// A part of a track: `target` on the composition's timeline plays the source track from `sourceStart`, or
// silence / nothing when the segment is empty (no source).
struct TrackSegment {
    std::optional<std::filesystem::path> source; // the file whose first track of the track's type is played
    MediaTime sourceStart {};
    TimeRange target;

    [[nodiscard]] bool isEmpty() const { return !source.has_value(); }
};

using TrackId = std::int32_t;

struct CompositionTrack {
    TrackId trackId = 0;
    MediaType mediaType = MediaType::audio;
    std::vector<TrackSegment> segments; // in timeline order, without gaps from the first to the last

    // From the first segment's start to the last one's end; empty at 0 without segments.
    [[nodiscard]] TimeRange timeRange() const;
};

// A source track as inserting into a composition sees it: a file's first video or first audio track and the
// range it covers.
struct SourceTrack {
    std::filesystem::path path;
    MediaType mediaType = MediaType::audio;
    TimeRange timeRange;
};

// A timeline of tracks, each a sequence of source ranges and empty ranges. Tracks are numbered from 1 in the order
// they were added. A composition takes at most `trackCapacity` tracks: every track is one decoder while it plays.
class MutableComposition {
public:
    static constexpr std::size_t defaultTrackCapacity = 32;

    explicit MutableComposition(std::size_t trackCapacity = defaultTrackCapacity);

    // The new track's ID, or none when the composition is full.
    std::optional<TrackId> addMutableTrack(MediaType mediaType);

    // Plays `sourceRange` of `source` at `at`. The range must lie within the source's range and the source must
    // be of the track's type; `at` may not fall before the track's end (tracks are built front to back): a gap
    // up to it is filled with an empty range. Throws MediaException (invalidState) otherwise.
    void insertTimeRange(TrackId trackId, const TimeRange& sourceRange, const SourceTrack& source, MediaTime at);
    // Appends nothing (silence for sound) over `range`, which must start at or after the track's end.
    void insertEmptyTimeRange(TrackId trackId, const TimeRange& range);

    [[nodiscard]] const std::vector<CompositionTrack>& tracks() const { return tracks_; }
    [[nodiscard]] std::vector<const CompositionTrack*> tracks(MediaType mediaType) const;
    [[nodiscard]] const CompositionTrack* track(TrackId trackId) const;
    // The latest end of any track.
    [[nodiscard]] MediaTime duration() const;

private:
    CompositionTrack& mutableTrack(TrackId trackId);

    std::size_t trackCapacity_;
    std::vector<CompositionTrack> tracks_;
};

// The constant volume of one track of a composition over its range.
struct AudioMixInputParameters {
    TrackId trackId = 0;
    float volume = 1;
    TimeRange timeRange;

    friend bool operator==(const AudioMixInputParameters&, const AudioMixInputParameters&) = default;
};

struct AudioMix {
    std::vector<AudioMixInputParameters> inputParameters;

    // The volume of the last parameters for the track; none when it has none.
    [[nodiscard]] std::optional<float> volume(TrackId trackId) const;
};

// The composition's sound as the mix reader plays it: each sourced segment of each audio track, at the volume the
// mix gives its track (1 without parameters, as a player does).
[[nodiscard]] std::vector<AudioMixTrack> audioMixTracks(const MutableComposition& composition, const AudioMix& mix);

} // namespace platform::media
