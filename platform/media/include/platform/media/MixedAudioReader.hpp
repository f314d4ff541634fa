#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::media {

// One sound in a mix: the first audio track of a file, placed on the mix's timeline.
struct AudioMixTrack {
    std::filesystem::path path;
    float volume = 1;
    // Where on the mix's timeline (seconds from the mix's start) the source's sound at `sourceStart` plays.
    // A negative start means the sound began before the mix: its first part is skipped.
    double timelineStart = 0;
    double sourceStart = 0; // seconds into the file
    std::optional<double> duration; // seconds of the source to play; to its end when none
};

enum class SampleLayout {
    interleaved, // left, right, left, right, ...
    planar, // every left sample of the block, then every right sample
};

struct AudioBlock {
    int frameCount = 0; // samples per channel; 0 at the end of the mix
    std::vector<float> samples; // frameCount × 2 values in the reader's layout
};

// The mix of several sounds, each resampled to 44,100 Hz stereo 32-bit float, scaled by its volume and summed
// (no clipping: the sum may exceed 1). Silence fills the timeline where no sound plays, up to the end of the
// last one. Not thread-safe.
class MixedAudioReader {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channelCount = 2;

    // Opens every track; throws MediaException for a file without audio or that is not media.
    MixedAudioReader(std::vector<AudioMixTrack> tracks, SampleLayout layout);
    ~MixedAudioReader();
    MixedAudioReader(const MixedAudioReader&) = delete;
    MixedAudioReader& operator=(const MixedAudioReader&) = delete;

    [[nodiscard]] SampleLayout layout() const { return layout_; }
    [[nodiscard]] int64_t frameCount() const { return endFrame_; } // length of the mix in samples per channel
    [[nodiscard]] int64_t position() const { return position_; }

    // The next block of at most `maximumFrames` samples per channel.
    AudioBlock read(int maximumFrames = 4096);

private:
    class Track;
    SampleLayout layout_;
    std::vector<std::unique_ptr<Track>> tracks_;
    int64_t endFrame_ = 0;
    int64_t position_ = 0;
};

// Plays a mix through an AudioOutput: each call reads the next samples of the mix (planar or interleaved) and
// hands them over interleaved, fewer at the end. The output's thread then owns the reader.
std::function<int(float* interleaved, int frameCount)> mixRenderCallback(std::shared_ptr<MixedAudioReader> mix);

} // namespace platform::media
