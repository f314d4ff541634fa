#include <AudioPlayer/AudioSampleReader.hpp>

#include <platform/media/MediaError.hpp>
#include <platform/media/MixedAudioReader.hpp>

#include <QDebug>

namespace audio_player {

namespace {

class MixReader final : public AudioSampleReader {
public:
    MixReader(std::shared_ptr<platform::media::MixedAudioReader> mix, int blockFrames)
        : mix_(std::move(mix))
        , blockFrames_(blockFrames)
    {
    }

    bool isReading() const override { return !failed_ && mix_ != nullptr; }

    std::optional<AudioSampleBuffer> copyNextSampleBuffer() override
    {
        if (!isReading()) {
            return std::nullopt;
        }
        try {
            platform::media::AudioBlock block = mix_->read(blockFrames_);
            if (block.frameCount <= 0) {
                return std::nullopt;
            }
            AudioSampleBuffer buffer { block.frameCount, std::move(block.samples) };
            if (mix_->layout() == platform::media::SampleLayout::interleaved) {
                buffer.data = planar(buffer.data, block.frameCount);
            }
            return buffer;
        } catch (const platform::media::MediaException& error) {
            qWarning().noquote() << error.what();
            failed_ = true;
            return std::nullopt;
        }
    }

private:
    static std::vector<float> planar(const std::vector<float>& interleaved, int frameCount)
    {
        const auto n = static_cast<std::size_t>(frameCount);
        std::vector<float> out(2 * n);
        for (std::size_t i = 0; i < n && 2 * i + 1 < interleaved.size(); ++i) {
            out[i] = interleaved[2 * i];
            out[n + i] = interleaved[2 * i + 1];
        }
        return out;
    }

    std::shared_ptr<platform::media::MixedAudioReader> mix_;
    int blockFrames_;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<AudioSampleReader> makeMixReader(
    std::shared_ptr<platform::media::MixedAudioReader> mix, int blockFrames)
{
    return std::make_unique<MixReader>(std::move(mix), blockFrames);
}

} // namespace audio_player
