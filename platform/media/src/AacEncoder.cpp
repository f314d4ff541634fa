#include "AacEncoder.hpp"

#include "platform/media/MediaError.hpp"

namespace platform::media::detail {

AacEncoder::AacEncoder(OutputContainer& container, const AudioTrackSettings& settings)
    : container_(container)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (codec == nullptr) {
        throw MediaException(MediaError::unsupportedCodec, "aac");
    }
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) {
        throw std::bad_alloc();
    }
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->sample_rate = settings.sampleRate;
    av_channel_layout_default(&encoder_->ch_layout, settings.channelCount);
    encoder_->bit_rate = settings.bitRate;
    encoder_->time_base = { 1, settings.sampleRate };
    if (container_.needsGlobalHeader()) {
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int opened = avcodec_open2(encoder_.get(), codec, nullptr); opened < 0) {
        throw MediaException(MediaError::unsupportedCodec, errorText(opened));
    }
    if (encoder_->frame_size > 0) {
        frameSize_ = encoder_->frame_size;
    }
    stream_ = container_.addStream(*encoder_);
}

void AacEncoder::append(const float* interleaved, int frameCount)
{
    if (frameCount <= 0) {
        return;
    }
    const auto channels = static_cast<std::size_t>(channelCount());
    pending_.insert(pending_.end(), interleaved, interleaved + static_cast<std::size_t>(frameCount) * channels);
    samplesTaken_ += frameCount;
    std::size_t consumed = 0;
    const std::size_t frameValues = static_cast<std::size_t>(frameSize_) * channels;
    while (pending_.size() - consumed >= frameValues) {
        sendFrame(pending_.data() + consumed, frameSize_);
        consumed += frameValues;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
}

void AacEncoder::finish()
{
    if (!pending_.empty()) {
        sendFrame(pending_.data(), static_cast<int>(pending_.size() / static_cast<std::size_t>(channelCount())));
        pending_.clear();
    }
    avcodec_send_frame(encoder_.get(), nullptr);
    container_.drainEncoder(*encoder_, *stream_);
}

void AacEncoder::sendFrame(const float* interleaved, int frameCount)
{
    const int channels = channelCount();
    FramePtr frame = makeFrame();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->nb_samples = frameCount;
    frame->sample_rate = encoder_->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        throw std::bad_alloc();
    }
    for (int channel = 0; channel < channels; ++channel) {
        auto* plane = reinterpret_cast<float*>(frame->data[channel]);
        for (int index = 0; index < frameCount; ++index) {
            plane[index] = interleaved[static_cast<std::size_t>(index * channels + channel)];
        }
    }
    frame->pts = samplesSent_;
    samplesSent_ += frameCount;
    if (const int sent = avcodec_send_frame(encoder_.get(), frame.get()); sent < 0) {
        throw MediaException(MediaError::encodeFailed, errorText(sent));
    }
    container_.drainEncoder(*encoder_, *stream_);
}

} // namespace platform::media::detail
