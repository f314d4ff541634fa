#include "platform/media/MixedAudioReader.hpp"

#include "FfmpegHandles.hpp"
#include "InputFile.hpp"
#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <deque>

namespace platform::media {

namespace {
int64_t framesOf(double seconds) { return std::llround(seconds * MixedAudioReader::sampleRate); }
} // namespace

// One source decoded, resampled to the mix's format and trimmed to its part of the timeline.
class MixedAudioReader::Track {
public:
    explicit Track(const AudioMixTrack& track)
        : input_(track.path)
        , volume_(track.volume)
        , packet_(detail::makePacket())
        , decoded_(detail::makeFrame())
    {
        streamIndex_ = input_.bestStream(AVMEDIA_TYPE_AUDIO);
        if (streamIndex_ < 0) {
            throw MediaException(MediaError::noAudioTrack, track.path.string());
        }
        stream_ = input_.context()->streams[streamIndex_];
        for (unsigned index = 0; index < input_.context()->nb_streams; ++index) {
            if (static_cast<int>(index) != streamIndex_) {
                input_.context()->streams[index]->discard = AVDISCARD_ALL;
            }
        }
        decoder_ = detail::openDecoder(*stream_);
        if (decoder_->sample_rate <= 0 || decoder_->ch_layout.nb_channels <= 0) {
            throw MediaException(MediaError::decodeFailed, "audio format");
        }
        openResampler();

        double sourceStart = std::max(0.0, track.sourceStart);
        double timelineStart = track.timelineStart;
        std::optional<double> duration = track.duration;
        if (timelineStart < 0) {
            sourceStart -= timelineStart;
            if (duration) {
                duration = *duration + timelineStart;
            }
            timelineStart = 0;
        }
        double available = fileDuration() - sourceStart;
        if (duration) {
            available = std::min(available, *duration);
        }
        startFrame_ = framesOf(timelineStart);
        endFrame_ = startFrame_ + std::max<int64_t>(0, framesOf(available));
        skipUntil_ = framesOf(sourceStart);
        if (sourceStart > 0) {
            input_.armDeadline();
            av_seek_frame(input_.context(), streamIndex_, detail::streamTimestamp(*stream_, sourceStart),
                AVSEEK_FLAG_BACKWARD);
        }
    }

    [[nodiscard]] int64_t startFrame() const { return startFrame_; }
    [[nodiscard]] int64_t endFrame() const { return endFrame_; }

    // Adds the track's samples for timeline frames [from, from + count) into the planar block.
    void mixInto(float* left, float* right, int64_t from, int count)
    {
        const int64_t begin = std::max(from, startFrame_);
        const int64_t end = std::min(from + count, endFrame_);
        for (int64_t frame = begin; frame < end; ++frame) {
            if (!fill()) {
                return;
            }
            const auto offset = static_cast<std::size_t>(frame - from);
            left[offset] += left_.front() * volume_;
            right[offset] += right_.front() * volume_;
            left_.pop_front();
            right_.pop_front();
        }
    }

private:
    double fileDuration() const
    {
        if (stream_->duration > 0 && stream_->duration != AV_NOPTS_VALUE) {
            return static_cast<double>(stream_->duration) * av_q2d(stream_->time_base);
        }
        return input_.context()->duration > 0 ? static_cast<double>(input_.context()->duration) / AV_TIME_BASE : 0.0;
    }

    void openResampler()
    {
        monoSource_ = decoder_->ch_layout.nb_channels == 1;
        AVChannelLayout output;
        av_channel_layout_default(&output, monoSource_ ? 1 : 2);
        SwrContext* context = nullptr;
        const int allocated = swr_alloc_set_opts2(&context, &output, AV_SAMPLE_FMT_FLTP, sampleRate,
            &decoder_->ch_layout, decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr);
        resampler_.reset(context);
        if (allocated < 0 || swr_init(resampler_.get()) < 0) {
            throw MediaException(MediaError::decodeFailed, "no conversion to 44.1 kHz float");
        }
    }

    // Makes at least one sample available; false at the end of the source.
    bool fill()
    {
        while (left_.empty()) {
            if (finished_) {
                return false;
            }
            decodeMore();
        }
        return true;
    }

    void decodeMore()
    {
        input_.armDeadline();
        while (true) {
            const int received = avcodec_receive_frame(decoder_.get(), decoded_.get());
            if (received >= 0) {
                resample(decoded_.get());
                av_frame_unref(decoded_.get());
                return;
            }
            if (received == AVERROR_EOF || flushed_) {
                resample(nullptr);
                finished_ = true;
                return;
            }
            bool fed = false;
            while (!fed) {
                if (!input_.readPacket(*packet_)) {
                    avcodec_send_packet(decoder_.get(), nullptr);
                    flushed_ = true;
                    break;
                }
                if (packet_->stream_index == streamIndex_) {
                    avcodec_send_packet(decoder_.get(), packet_.get()); // a corrupt packet is skipped
                    fed = true;
                }
                av_packet_unref(packet_.get());
            }
        }
    }

    void resample(const AVFrame* frame)
    {
        if (frame != nullptr && !positionKnown_) {
            const int64_t timestamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                                                     : frame->pts;
            outputFrame_ = timestamp == AV_NOPTS_VALUE ? 0 : framesOf(detail::streamSeconds(*stream_, timestamp));
            positionKnown_ = true;
        }
        const int inputCount = frame != nullptr ? frame->nb_samples : 0;
        const int capacity = swr_get_out_samples(resampler_.get(), inputCount);
        if (capacity <= 0) {
            return;
        }
        std::vector<float> planes(static_cast<std::size_t>(capacity) * 2);
        uint8_t* output[2] = { reinterpret_cast<uint8_t*>(planes.data()),
            reinterpret_cast<uint8_t*>(planes.data() + capacity) };
        const int produced = swr_convert(resampler_.get(), output, capacity,
            frame != nullptr ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inputCount);
        const float* leftPlane = planes.data();
        const float* rightPlane = monoSource_ ? planes.data() : planes.data() + capacity;
        for (int index = 0; index < produced; ++index, ++outputFrame_) {
            if (outputFrame_ < skipUntil_) {
                continue; // before the asked start: decoded from the preceding seek point
            }
            left_.push_back(leftPlane[index]);
            right_.push_back(rightPlane[index]);
        }
    }

    detail::InputFile input_;
    float volume_;
    int streamIndex_ = -1;
    const AVStream* stream_ = nullptr;
    detail::CodecContextPtr decoder_;
    detail::SwrPtr resampler_;
    detail::PacketPtr packet_;
    detail::FramePtr decoded_;
    bool monoSource_ = false;
    bool flushed_ = false;
    bool finished_ = false;
    bool positionKnown_ = false;
    int64_t outputFrame_ = 0; // source position, in output samples, of the next resampled sample
    int64_t skipUntil_ = 0;
    int64_t startFrame_ = 0;
    int64_t endFrame_ = 0;
    std::deque<float> left_;
    std::deque<float> right_;
};

MixedAudioReader::MixedAudioReader(std::vector<AudioMixTrack> tracks, SampleLayout layout)
    : layout_(layout)
{
    for (const AudioMixTrack& track : tracks) {
        auto opened = std::make_unique<Track>(track);
        endFrame_ = std::max(endFrame_, opened->endFrame());
        tracks_.push_back(std::move(opened));
    }
}

MixedAudioReader::~MixedAudioReader() = default;

AudioBlock MixedAudioReader::read(int maximumFrames)
{
    const auto count = static_cast<int>(std::clamp<int64_t>(endFrame_ - position_, 0, std::max(0, maximumFrames)));
    AudioBlock block;
    block.frameCount = count;
    if (count == 0) {
        return block;
    }
    std::vector<float> planar(static_cast<std::size_t>(count) * 2, 0.0f);
    float* left = planar.data();
    float* right = planar.data() + count;
    for (const auto& track : tracks_) {
        track->mixInto(left, right, position_, count);
    }
    position_ += count;
    if (layout_ == SampleLayout::planar) {
        block.samples = std::move(planar);
        return block;
    }
    block.samples.resize(planar.size());
    for (int index = 0; index < count; ++index) {
        block.samples[static_cast<std::size_t>(index) * 2] = left[index];
        block.samples[static_cast<std::size_t>(index) * 2 + 1] = right[index];
    }
    return block;
}

std::function<int(float* interleaved, int frameCount)> mixRenderCallback(std::shared_ptr<MixedAudioReader> mix)
{
    return [mix = std::move(mix)](float* interleaved, int frameCount) {
        int written = 0;
        while (written < frameCount) {
            const AudioBlock block = mix->read(frameCount - written);
            if (block.frameCount == 0) {
                break;
            }
            float* out = interleaved + static_cast<std::ptrdiff_t>(written) * 2;
            if (mix->layout() == SampleLayout::interleaved) {
                std::copy(block.samples.begin(), block.samples.end(), out);
            } else {
                for (int index = 0; index < block.frameCount; ++index) {
                    out[index * 2] = block.samples[static_cast<std::size_t>(index)];
                    out[index * 2 + 1] = block.samples[static_cast<std::size_t>(block.frameCount + index)];
                }
            }
            written += block.frameCount;
        }
        return written;
    };
}

} // namespace platform::media
