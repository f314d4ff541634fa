#include "platform/media/MediaComposition.hpp"

#include "platform/media/MediaError.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::media {

MediaTime mediaTimeFromTicks(std::int64_t ticks)
{
    return MediaTime(ticks * (MediaTime::period::den / 60));
}

MediaTime mediaTimeFromSeconds(double seconds)
{
    const auto microseconds = std::chrono::microseconds(std::llround(seconds * 1e6));
    return std::chrono::duration_cast<MediaTime>(microseconds);
}

double seconds(MediaTime time)
{
    return std::chrono::duration<double>(time).count();
}

bool TimeRange::contains(const TimeRange& other) const
{
    return other.start >= start && other.end() <= end();
}

TimeRange TimeRange::intersection(const TimeRange& other) const
{
    const MediaTime lower = std::max(start, other.start);
    const MediaTime upper = std::min(end(), other.end());
    return { lower, std::max(upper - lower, MediaTime::zero()) };
}

TimeRange TimeRange::unionWith(const TimeRange& other) const
{
    const MediaTime lower = std::min(start, other.start);
    return { lower, std::max(end(), other.end()) - lower };
}

TimeRange CompositionTrack::timeRange() const
{
    if (segments.empty()) {
        return {};
    }
    return segments.front().target.unionWith(segments.back().target);
}

MutableComposition::MutableComposition(std::size_t trackCapacity)
    : trackCapacity_(trackCapacity)
{
}

std::optional<TrackId> MutableComposition::addMutableTrack(MediaType mediaType)
{
    if (tracks_.size() >= trackCapacity_) {
        return std::nullopt;
    }
    const auto trackId = static_cast<TrackId>(tracks_.size() + 1);
    tracks_.push_back({ trackId, mediaType, {} });
    return trackId;
}

CompositionTrack& MutableComposition::mutableTrack(TrackId trackId)
{
    if (trackId < 1 || static_cast<std::size_t>(trackId) > tracks_.size()) {
        throw MediaException(MediaError::invalidState, "no composition track " + std::to_string(trackId));
    }
    return tracks_[static_cast<std::size_t>(trackId - 1)];
}

namespace {

    void appendSegment(CompositionTrack& track, TrackSegment segment)
    {
        const MediaTime trackEnd = track.segments.empty() ? MediaTime::zero() : track.timeRange().end();
        if (segment.target.start < trackEnd) {
            throw MediaException(MediaError::invalidState, "a composition track is built front to back");
        }
        if (segment.target.start > trackEnd) {
            track.segments.push_back({ std::nullopt, {}, { trackEnd, segment.target.start - trackEnd } });
        }
        track.segments.push_back(std::move(segment));
    }

} // namespace

void MutableComposition::insertTimeRange(
    TrackId trackId, const TimeRange& sourceRange, const SourceTrack& source, MediaTime at)
{
    CompositionTrack& track = mutableTrack(trackId);
    if (source.mediaType != track.mediaType) {
        throw MediaException(MediaError::invalidState, "a source of another media type");
    }
    if (sourceRange.isEmpty() || sourceRange.start < MediaTime::zero() || at < MediaTime::zero()
        || !source.timeRange.contains(sourceRange)) {
        throw MediaException(MediaError::invalidState, "a range outside its source: " + source.path.string());
    }
    appendSegment(track, { source.path, sourceRange.start, { at, sourceRange.duration } });
}

void MutableComposition::insertEmptyTimeRange(TrackId trackId, const TimeRange& range)
{
    CompositionTrack& track = mutableTrack(trackId);
    if (range.isEmpty() || range.start < MediaTime::zero()) {
        throw MediaException(MediaError::invalidState, "an empty range needs a length");
    }
    appendSegment(track, { std::nullopt, {}, range });
}

std::vector<const CompositionTrack*> MutableComposition::tracks(MediaType mediaType) const
{
    std::vector<const CompositionTrack*> found;
    for (const CompositionTrack& track : tracks_) {
        if (track.mediaType == mediaType) {
            found.push_back(&track);
        }
    }
    return found;
}

const CompositionTrack* MutableComposition::track(TrackId trackId) const
{
    if (trackId < 1 || static_cast<std::size_t>(trackId) > tracks_.size()) {
        return nullptr;
    }
    return &tracks_[static_cast<std::size_t>(trackId - 1)];
}

MediaTime MutableComposition::duration() const
{
    MediaTime latest = MediaTime::zero();
    for (const CompositionTrack& track : tracks_) {
        latest = std::max(latest, track.timeRange().end());
    }
    return latest;
}

std::optional<float> AudioMix::volume(TrackId trackId) const
{
    std::optional<float> found;
    for (const AudioMixInputParameters& parameters : inputParameters) {
        if (parameters.trackId == trackId) {
            found = parameters.volume;
        }
    }
    return found;
}

std::vector<AudioMixTrack> audioMixTracks(const MutableComposition& composition, const AudioMix& mix)
{
    std::vector<AudioMixTrack> placed;
    for (const CompositionTrack* track : composition.tracks(MediaType::audio)) {
        const float volume = mix.volume(track->trackId).value_or(1.0F);
        for (const TrackSegment& segment : track->segments) {
            if (!segment.isEmpty()) {
                placed.push_back({ *segment.source, volume, seconds(segment.target.start), seconds(segment.sourceStart),
                    seconds(segment.target.duration) });
            }
        }
    }
    return placed;
}

} // namespace platform::media
