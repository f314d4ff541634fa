#pragma once

#include "FfmpegHandles.hpp"
#include "OutputContainer.hpp"

#include <platform/media/MovieWriter.hpp>

#include <cstdint>
#include <vector>

namespace platform::media::detail {

// The AAC track of a container being written: interleaved float samples in, packets out. Made before the
// container's header is written (it adds the track); used from one thread at a time.
class AacEncoder {
public:
    // Throws MediaException(unsupportedCodec) when there is no AAC encoder or it refuses the settings.
    AacEncoder(OutputContainer& container, const AudioTrackSettings& settings);

    [[nodiscard]] int channelCount() const { return encoder_->ch_layout.nb_channels; }
    // Samples per channel taken so far.
    [[nodiscard]] int64_t sampleCount() const { return samplesTaken_; }

    // Encodes every whole frame the samples complete and writes its packets. Throws encodeFailed or writeFailed.
    void append(const float* interleaved, int frameCount);
    // Encodes what is left and drains the encoder.
    void finish();

private:
    void sendFrame(const float* interleaved, int frameCount);

    OutputContainer& container_;
    CodecContextPtr encoder_;
    AVStream* stream_ = nullptr;
    int frameSize_ = 1024;
    std::vector<float> pending_; // interleaved, fewer than a frame after each append
    int64_t samplesSent_ = 0;
    int64_t samplesTaken_ = 0;
};

} // namespace platform::media::detail
