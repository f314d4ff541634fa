#pragma once

#include <functional>
#include <memory>

namespace platform::media {

// Fills `interleaved` with up to `frameCount` stereo frames at 44,100 Hz and returns how many it wrote; fewer
// than asked means the sound has ended.
using AudioRenderCallback = std::function<int(float* interleaved, int frameCount)>;

// A place to play stereo 44,100 Hz float sound, started at a moment of the host clock (hostTimeNow()).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Begins pulling from `render` when the host clock reaches `hostTime` (at once when it has passed).
    // Throws MediaException(invalidState) when already playing, deviceUnavailable when the device refuses.
    virtual void start(AudioRenderCallback render, double hostTime) = 0;
    // Stops pulling; returns once `render` is no longer called. Safe to call when stopped.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    // Frames handed to the device since start.
    [[nodiscard]] virtual long long renderedFrameCount() const = 0;
};

// Consumes sound at the real rate without playing it, for machines without a sound device (CI).
std::unique_ptr<AudioOutput> makeNullAudioOutput();
// The system's default sound device through Qt Multimedia; the null output when there is none.
std::unique_ptr<AudioOutput> makeDefaultAudioOutput();

} // namespace platform::media
