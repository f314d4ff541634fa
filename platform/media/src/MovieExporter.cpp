#include "platform/media/MovieExporter.hpp"

#include "AacEncoder.hpp"
#include "FrameCursor.hpp"
#include "InputFile.hpp"
#include "OutputContainer.hpp"

#include "platform/media/AssetProbe.hpp"
#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace platform::media {

namespace {

const CompositionTrack& pictureTrack(const MutableComposition& composition)
{
    const auto tracks = composition.tracks(MediaType::video);
    if (tracks.empty()) {
        throw MediaException(MediaError::noVideoTrack, "the composition has no picture");
    }
    return *tracks.front();
}

// The one source of a track that plays a file from its start at time zero, if it is that simple.
std::optional<std::filesystem::path> singleSourceFromStart(const CompositionTrack& track)
{
    std::optional<std::filesystem::path> source;
    for (const TrackSegment& segment : track.segments) {
        if (segment.isEmpty()) {
            continue;
        }
        if (source || segment.sourceStart != MediaTime::zero() || segment.target.start != MediaTime::zero()) {
            return std::nullopt;
        }
        source = segment.source;
    }
    return source;
}

AVCodecID codecId(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::h264:
        return AV_CODEC_ID_H264;
    case VideoCodec::hevc:
        return AV_CODEC_ID_HEVC;
    case VideoCodec::prores4444:
        return AV_CODEC_ID_PRORES;
    }
    return AV_CODEC_ID_NONE;
}

bool hasAlpha(int pixelFormat)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    return descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
}

bool streamMatches(const AVCodecParameters& parameters, VideoCodec codec)
{
    if (parameters.codec_id != codecId(codec)) {
        return false;
    }
    // ProRes is asked for its alpha: a ProRes picture without one is made again.
    return codec != VideoCodec::prores4444 || hasAlpha(parameters.format);
}

const AudioTrackSettings exportSound {};

// The mixed sound of the export, to its length: silence pads what the mix leaves short.
class SoundFeed {
public:
    SoundFeed(const MutableComposition& composition, const AudioMix& mix, double seconds)
        : total_(std::llround(seconds * MixedAudioReader::sampleRate))
    {
        std::vector<AudioMixTrack> tracks = audioMixTracks(composition, mix);
        if (!tracks.empty()) {
            reader_.emplace(std::move(tracks), SampleLayout::interleaved);
        }
    }

    [[nodiscard]] bool hasSound() const { return reader_.has_value(); }
    [[nodiscard]] double seconds() const { return static_cast<double>(position_) / MixedAudioReader::sampleRate; }

    // Hands the samples up to `seconds` (at most the export's length) to `sink(interleaved, frameCount)`.
    template <typename Sink> void feedUntil(double seconds, Sink&& sink)
    {
        const int64_t until = std::min<int64_t>(total_, std::llround(seconds * MixedAudioReader::sampleRate));
        while (reader_ && position_ < until) {
            const int wanted = static_cast<int>(std::min<int64_t>(4096, until - position_));
            AudioBlock block = reader_->read(wanted);
            if (block.frameCount == 0) {
                block.frameCount = wanted;
                block.samples.assign(static_cast<std::size_t>(wanted) * MixedAudioReader::channelCount, 0.0F);
            }
            sink(block.samples.data(), block.frameCount);
            position_ += block.frameCount;
        }
    }

private:
    std::optional<MixedAudioReader> reader_;
    int64_t total_;
    int64_t position_ = 0;
};

} // namespace

MovieExporter::MovieExporter(MutableComposition composition)
    : composition_(std::move(composition))
{
}

MovieExporter::~MovieExporter()
{
    cancelExport();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool MovieExporter::canCopyPicture(const MutableComposition& composition, VideoCodec codec)
{
    const auto tracks = composition.tracks(MediaType::video);
    if (tracks.empty()) {
        return false;
    }
    const auto source = singleSourceFromStart(*tracks.front());
    if (!source) {
        return false;
    }
    detail::quietLibraries();
    const detail::InputFile input(*source);
    const int index = input.bestStream(AVMEDIA_TYPE_VIDEO);
    return index >= 0 && streamMatches(*input.context()->streams[index]->codecpar, codec);
}

void MovieExporter::exportAsynchronously(std::function<void()> completion)
{
    if (thread_.joinable() || status_ != ExportStatus::waiting) {
        throw MediaException(MediaError::invalidState, "an exporter runs once");
    }
    completion_ = std::move(completion);
    status_ = ExportStatus::exporting;
    thread_ = std::thread([this] { run(); });
}

void MovieExporter::cancelExport()
{
    cancelRequested_ = true;
}

std::exception_ptr MovieExporter::error() const
{
    std::lock_guard lock(errorMutex_);
    return error_;
}

void MovieExporter::checkCancelled() const
{
    if (cancelRequested_) {
        throw MediaException(MediaError::cancelled);
    }
}

void MovieExporter::run()
{
    ExportStatus outcome = ExportStatus::completed;
    try {
        checkCancelled();
        if (outputPath_.empty()) {
            throw MediaException(MediaError::writeFailed, "no output file");
        }
        if (codec_ == VideoCodec::prores4444 && container_ == MovieContainer::mp4) {
            throw MediaException(MediaError::unsupportedCodec, "ProRes is written in .mov only");
        }
        if (canCopyPicture(composition_, codec_)) {
            copyPicture();
        } else {
            encodePicture();
        }
        progress_ = 1;
    } catch (const MediaException& failure) {
        outcome = failure.code() == MediaError::cancelled ? ExportStatus::cancelled : ExportStatus::failed;
        std::lock_guard lock(errorMutex_);
        error_ = std::current_exception();
    } catch (...) {
        outcome = cancelRequested_ ? ExportStatus::cancelled : ExportStatus::failed;
        std::lock_guard lock(errorMutex_);
        error_ = std::current_exception();
    }
    status_ = outcome;
    if (completion_) {
        completion_();
    }
}

void MovieExporter::copyPicture()
{
    const CompositionTrack& track = pictureTrack(composition_);
    const double pictureEnd = seconds(track.timeRange().end());
    const double length = seconds(composition_.duration());
    detail::InputFile input(*singleSourceFromStart(track));
    const int videoIndex = input.bestStream(AVMEDIA_TYPE_VIDEO);
    const AVStream& source = *input.context()->streams[videoIndex];

    detail::OutputContainer container(outputPath_, container_ == MovieContainer::mov ? "mov" : "mp4");
    AVStream* copy = avformat_new_stream(container.context(), nullptr);
    if (copy == nullptr || avcodec_parameters_copy(copy->codecpar, source.codecpar) < 0) {
        throw MediaException(MediaError::writeFailed, "picture stream");
    }
    copy->time_base = source.time_base;
    copy->avg_frame_rate = source.avg_frame_rate;
    if (codec_ == VideoCodec::hevc) {
        copy->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    SoundFeed sound(composition_, audioMix_, length);
    std::optional<detail::AacEncoder> encoder;
    if (sound.hasSound()) {
        encoder.emplace(container, exportSound);
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    try {
        container.writeHeader(&options);
    } catch (...) {
        av_dict_free(&options);
        throw;
    }
    av_dict_free(&options);

    const auto feed = [&](const float* samples, int frameCount) { encoder->append(samples, frameCount); };
    detail::PacketPtr packet = detail::makePacket();
    input.armDeadline();
    while (input.readPacket(*packet)) {
        checkCancelled();
        if (packet->stream_index != videoIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        const double time = timestamp != AV_NOPTS_VALUE ? detail::streamSeconds(source, timestamp) : 0;
        if (time >= pictureEnd) {
            av_packet_unref(packet.get());
            continue;
        }
        // Sound a little ahead of the picture keeps the muxer's interleaving queue short.
        sound.feedUntil(time + 0.5, feed);
        av_packet_rescale_ts(packet.get(), source.time_base, copy->time_base);
        packet->stream_index = copy->index;
        packet->pos = -1;
        container.writePacket(*packet);
        av_packet_unref(packet.get());
        progress_
            = static_cast<float>(std::min(time, sound.hasSound() ? sound.seconds() : time) / std::max(length, 1e-6));
        input.armDeadline();
    }
    for (double until = sound.seconds(); sound.hasSound() && until < length;) {
        checkCancelled();
        until += 1.0;
        sound.feedUntil(until, feed);
        progress_ = static_cast<float>(std::min(sound.seconds() / std::max(length, 1e-6), 1.0));
    }
    if (encoder) {
        encoder->finish();
    }
    checkCancelled();
    container.commit();
}

void MovieExporter::encodePicture()
{
    const CompositionTrack& track = pictureTrack(composition_);
    const double pictureEnd = seconds(track.timeRange().end());
    const double length = seconds(composition_.duration());
    const TrackSegment* first = nullptr;
    for (const TrackSegment& segment : track.segments) {
        if (!segment.isEmpty()) {
            first = &segment;
            break;
        }
    }
    if (first == nullptr) {
        throw MediaException(MediaError::noVideoTrack, "the picture track plays nothing");
    }
    const AssetProperties properties = probeAsset(*first->source);
    if (!properties.hasVideo) {
        throw MediaException(MediaError::noVideoTrack);
    }
    const double frameRate = properties.nominalFrameRate > 0 ? properties.nominalFrameRate : 30.0;

    SoundFeed sound(composition_, audioMix_, length);
    MovieWriterSettings settings;
    settings.outputPath = outputPath_;
    settings.container = container_;
    settings.codec = codec_;
    settings.size = properties.naturalSize;
    settings.frameRate = std::clamp(static_cast<int>(std::lround(frameRate)), 1, 600);
    if (sound.hasSound()) {
        settings.audio = exportSound;
    }
    MovieWriter writer(settings);
    const auto feed = [&](const float* samples, int frameCount) { writer.appendAudioSamples(samples, frameCount); };
    // A source's decoded frames, and the last one made BGRA for frames that are not 4:2:0 YUV.
    struct Reader {
        detail::FrameCursor cursor;
        std::optional<VideoFrame> picture;
    };
    std::map<std::filesystem::path, Reader> readers;
    try {
        for (int64_t index = 0;; ++index) {
            const double time = static_cast<double>(index) / frameRate;
            if (time >= pictureEnd) {
                break;
            }
            checkCancelled();
            sound.feedUntil(time + 1.0 / frameRate, feed);
            const MediaTime at = mediaTimeFromSeconds(time);
            const auto segment
                = std::find_if(track.segments.begin(), track.segments.end(), [&](const TrackSegment& candidate) {
                      return candidate.target.start <= at && at < candidate.target.end();
                  });
            if (segment == track.segments.end() || segment->isEmpty()) {
                continue; // nothing new shows: the last picture stays
            }
            auto reader = readers.find(*segment->source);
            if (reader == readers.end()) {
                reader = readers.try_emplace(*segment->source, Reader { detail::FrameCursor(*segment->source, {}), {} })
                             .first;
            }
            const auto pick
                = reader->second.cursor.frame(seconds(segment->sourceStart + (at - segment->target.start)));
            if (pick.frame == nullptr) {
                continue;
            }
            // The writer's queue drains as fast as it encodes: wait for room rather than drop a frame.
            const auto planes = detail::yuv420Planes(*pick.frame);
            if (planes && planes->size == settings.size) {
                // Straight to the encoder, without a round trip through RGB.
                while (!writer.appendYuvVideoFrameRetrying(*planes, time, 100, std::chrono::milliseconds(10))) {
                    checkCancelled();
                }
            } else {
                auto& picture = reader->second.picture;
                if (pick.isNew || !picture) {
                    picture = reader->second.cursor.source().convert(*pick.frame);
                }
                if (picture->pixels->width() != settings.size.width()
                    || picture->pixels->height() != settings.size.height()) {
                    continue;
                }
                while (!writer.appendVideoFrameRetrying(picture->pixels, time, 100, std::chrono::milliseconds(10))) {
                    checkCancelled();
                }
            }
            progress_ = static_cast<float>(time / std::max(length, 1e-6));
        }
        for (double until = sound.seconds(); sound.hasSound() && until < length;) {
            checkCancelled();
            until += 1.0;
            sound.feedUntil(until, feed);
        }
        checkCancelled();
        writer.finish();
    } catch (...) {
        writer.cancel();
        throw;
    }
}

} // namespace platform::media
