#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace platform::media {
class MixedAudioReader;
}

namespace audio_player {

// One block of decoded sound as a reader hands it out: `frameCount` samples per channel, the data block holding
// every left sample and then every right one (32-bit float, 44,100 Hz).
struct AudioSampleBuffer {
    int frameCount = 0;
    std::vector<float> data;
};

// Where the player takes its sound from, one block at a time, on the main thread.
class AudioSampleReader {
public:
    virtual ~AudioSampleReader() = default;
    // False once the reader has failed or was cancelled.
    [[nodiscard]] virtual bool isReading() const = 0;
    // The next block; none at the end of the sound.
    [[nodiscard]] virtual std::optional<AudioSampleBuffer> copyNextSampleBuffer() = 0;
};

// A composition's mix (planar) as blocks of at most `blockFrames`; a read error ends the sound.
[[nodiscard]] std::unique_ptr<AudioSampleReader> makeMixReader(
    std::shared_ptr<platform::media::MixedAudioReader> mix, int blockFrames = 4096);

} // namespace audio_player
