#include "Record/PreviewComposition.hpp"

#include "Record/PreviewVideoError.hpp"

#include <algorithm>
#include <cmath>

namespace record {

using platform::media::MediaTime;
using platform::media::MediaType;
using platform::media::MutableComposition;
using platform::media::SourceTrack;
using platform::media::TimeRange;
using platform::media::TrackId;

namespace {

    std::vector<TimeRange> cameraRanges(const model::Composition& composition)
    {
        std::vector<TimeRange> ranges;
        for (const model::ComposedElement& layer : composition.composedElements) {
            if (layer.element.isCameraElement()) {
                ranges.push_back({ platform::media::mediaTimeFromTicks(layer.startTick),
                    platform::media::mediaTimeFromTicks(layer.duration()) });
            }
        }
        return ranges;
    }

    TimeRange movieRange(const PreviewAsset& asset, const model::Composition& composition)
    {
        const auto compositionDuration
            = platform::media::mediaTimeFromTicks(static_cast<std::int64_t>(std::trunc(composition.duration)));
        return { MediaTime::zero(),
            std::min(platform::media::mediaTimeFromSeconds(asset.properties.duration), compositionDuration) };
    }

    TrackId addTrack(MutableComposition& composition, MediaType mediaType)
    {
        const auto trackId = composition.addMutableTrack(mediaType);
        if (!trackId) {
            throw PreviewVideoException(PreviewVideoError::addMutableTrackFailed);
        }
        return *trackId;
    }

    void addPicture(MutableComposition& composition, const PreviewAsset& asset)
    {
        if (!asset.properties.hasVideo) {
            throw PreviewVideoException(PreviewVideoError::videoTrackNotFound);
        }
        const SourceTrack source { asset.path, MediaType::video,
            { MediaTime::zero(), platform::media::mediaTimeFromSeconds(asset.properties.duration) } };
        if (source.timeRange.isEmpty()) {
            return;
        }
        // Sound without picture is no preview of the movie: a refused picture fails the whole build.
        const TrackId video = addTrack(composition, MediaType::video);
        composition.insertTimeRange(video, { MediaTime::zero(), source.timeRange.duration }, source,
            source.timeRange.start);
    }

    std::optional<TrackId> addCameraSound(
        MutableComposition& composition, const PreviewAsset& asset, std::vector<TimeRange> merged)
    {
        const auto earliest = std::min_element(merged.begin(), merged.end(),
            [](const TimeRange& a, const TimeRange& b) { return a.start < b.start; });
        if (earliest == merged.end()
            || earliest->start >= platform::media::mediaTimeFromSeconds(asset.properties.duration)) {
            return std::nullopt;
        }
        if (asset.properties.audioTracks.empty()) {
            throw PreviewVideoException(PreviewVideoError::audioTrackNotFound);
        }
        const SourceTrack source { asset.path, MediaType::audio,
            { MediaTime::zero(), platform::media::mediaTimeFromSeconds(asset.properties.audioTracks.front().duration) } };
        const TrackId camera = addTrack(composition, MediaType::audio);
        // Ranges go onto the track in time order: placed in layer order, a later range would land before an
        // earlier one and shift it.
        std::sort(merged.begin(), merged.end(), [](const TimeRange& a, const TimeRange& b) { return a.start < b.start; });
        for (const TimeRange& range : merged) {
            const TimeRange sounding = range.intersection(source.timeRange);
            if (!sounding.isEmpty()) {
                composition.insertTimeRange(camera, sounding, source, sounding.start);
            }
        }
        const MediaTime cameraEnd = composition.track(camera)->timeRange().end();
        if (cameraEnd < source.timeRange.end()) {
            composition.insertEmptyTimeRange(camera, { cameraEnd, source.timeRange.end() - cameraEnd });
        }
        return camera;
    }

    // A placed sound of the reader as a track: where it sounds on the timeline and which part of its file.
    struct ReaderTrack {
        float level;
        SourceTrack source;
        TimeRange target;
        MediaTime sourceStart;
    };

    ReaderTrack readerTrack(const platform::media::AudioMixTrack& placed)
    {
        const double fileSeconds = placed.duration ? placed.sourceStart + *placed.duration
                                                   : platform::media::probeAsset(placed.path).duration;
        const SourceTrack source { placed.path, MediaType::audio,
            { MediaTime::zero(), platform::media::mediaTimeFromSeconds(fileSeconds) } };
        const MediaTime sourceStart = platform::media::mediaTimeFromSeconds(placed.sourceStart);
        return { placed.volume, source,
            { platform::media::mediaTimeFromSeconds(placed.timelineStart), source.timeRange.end() - sourceStart },
            sourceStart };
    }

    void addPrerecordedSound(AVCompositionInfo& info, const TimeRange& movie,
        const composition_audio_reader::CompositionAudioReader& audioReader)
    {
        auto& tracks = info.prerecAudioTracks.emplace();
        auto& levels = info.prerecAudioTrackIDToAudioLevelMap.emplace();
        for (const platform::media::AudioMixTrack& placed : audioReader.audioComposition()) {
            const ReaderTrack reader = readerTrack(placed);
            const TimeRange sounding = reader.target.intersection(movie);
            if (reader.target.isEmpty() || sounding.isEmpty()) {
                continue;
            }
            const TrackId trackId = addTrack(info.avComposition, MediaType::audio);
            const MediaTime skipped = sounding.start - reader.target.start;
            info.avComposition.insertTimeRange(
                trackId, { reader.sourceStart + skipped, sounding.duration }, reader.source, sounding.start);
            levels[trackId] = reader.level;
            tracks.push_back(trackId);
        }
    }

} // namespace

std::vector<TimeRange> mergeTimeRanges(std::vector<TimeRange> ranges)
{
    while (true) {
        std::vector<TimeRange> merged;
        for (const TimeRange& range : ranges) {
            const auto overlapping = std::find_if(merged.begin(), merged.end(), [&](const TimeRange& candidate) {
                return candidate.unionWith(range).duration <= candidate.duration + range.duration;
            });
            if (overlapping != merged.end()) {
                *overlapping = overlapping->unionWith(range);
            } else {
                merged.push_back(range);
            }
        }
        const bool shrank = merged.size() < ranges.size();
        ranges = std::move(merged);
        if (!shrank) {
            return ranges;
        }
    }
}

std::optional<AVCompositionInfo> makeCompositionInfo(const PreviewAsset& asset,
    const model::CompositionDocument& compositionDocument,
    const composition_audio_reader::CompositionAudioReader* audioReader, std::size_t trackCapacity)
{
    const model::Composition& composition = compositionDocument.composition;
    std::vector<TimeRange> camera = cameraRanges(composition);
    if (camera.empty()) {
        return std::nullopt;
    }
    const TimeRange movie = movieRange(asset, composition);
    const std::vector<TimeRange> merged = mergeTimeRanges(std::move(camera));
    if (merged.size() == 1 && audioReader == nullptr && merged.front().contains(movie)) {
        return std::nullopt;
    }

    AVCompositionInfo info { MutableComposition(trackCapacity), std::nullopt, std::nullopt, std::nullopt };
    addPicture(info.avComposition, asset);
    info.cameraAudioTrack = addCameraSound(info.avComposition, asset, merged);
    if (audioReader != nullptr) {
        addPrerecordedSound(info, movie, *audioReader);
    }
    return info;
}

platform::media::AudioMix makeAudioMix(
    const AVCompositionInfo& compositionInfo, float prerecAudioLevel, float cameraAudioLevel)
{
    platform::media::AudioMix mix;
    const MutableComposition& composition = compositionInfo.avComposition;
    if (compositionInfo.cameraAudioTrack) {
        const TrackId camera = *compositionInfo.cameraAudioTrack;
        mix.inputParameters.push_back({ camera, cameraAudioLevel, composition.track(camera)->timeRange() });
    }
    if (compositionInfo.prerecAudioTracks) {
        for (const TrackId trackId : *compositionInfo.prerecAudioTracks) {
            float sourceLevel = 1.0F;
            if (compositionInfo.prerecAudioTrackIDToAudioLevelMap) {
                const auto& levels = *compositionInfo.prerecAudioTrackIDToAudioLevelMap;
                if (const auto found = levels.find(trackId); found != levels.end()) {
                    sourceLevel = found->second;
                }
            }
            mix.inputParameters.push_back(
                { trackId, prerecAudioLevel * sourceLevel, composition.track(trackId)->timeRange() });
        }
    }
    return mix;
}

} // namespace record
