#pragma once

#include <AudioPlayer/AudioSampleReader.hpp>

#include <platform/media/AudioOutput.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace audio_player {

enum class AudioPlayerError { createAudioFormatFailed = 0, createAudioPCMBufferFailed = 1 };

[[nodiscard]] const char* caseName(AudioPlayerError error);

class AudioPlayerException : public std::runtime_error {
public:
    explicit AudioPlayerException(AudioPlayerError error)
        : std::runtime_error(caseName(error))
        , error_(error)
    {
    }
    [[nodiscard]] AudioPlayerError error() const { return error_; }

private:
    AudioPlayerError error_;
};

// Plays a composition's mixed sound, started at a moment of the host clock (the display link's clock) so that it
// lines up with the picture. Up to four blocks are queued ahead; each finished block has the next one read into
// its slot of the ring. The microphone, when enabled, is mixed in at its own volume. The output runs from
// creation on; the sound waits for play(). Main thread only; the output pulls on its own thread.
class AudioPlayer {
public:
    static constexpr int bufferCount = 4;
    static constexpr double sampleRate = 44100;

    // Without a reader there is no sound to queue. Throws the output's error when it cannot start.
    AudioPlayer(std::unique_ptr<AudioSampleReader> reader, bool isMicrophoneEnabled,
        std::unique_ptr<platform::media::AudioOutput> output);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Starts the output if it is stopped (throws its error) and the sound at `hostTime` (seconds of
    // platform::media::hostTimeNow()); at once when absent or passed.
    void play(std::optional<double> hostTime);
    // Holds the sound where it is and stops the output.
    void pause();
    // Drops the queued blocks (the next ones are read in their place) and stops the output.
    void stop();
    [[nodiscard]] bool isRunning() const;

    // 0 without the microphone; writes are then ignored.
    [[nodiscard]] float microphoneVolume() const;
    void setMicrophoneVolume(float volume);
    // Microphone sound (interleaved stereo, 44,100 Hz) to mix in; from any thread. Ignored without the microphone.
    void feedMicrophone(const float* interleaved, int frameCount);

    // What the ring holds, for tests: the frame capacity and length of each slot (0 when empty).
    struct SlotInfo {
        int capacity = 0;
        int frameLength = 0;
    };
    [[nodiscard]] std::array<SlotInfo, bufferCount> ringSlots() const;
    [[nodiscard]] bool isDone() const;
    [[nodiscard]] int scheduledBufferCount() const;
    [[nodiscard]] bool hasPlayerNode() const;

private:
    struct Core;
    void startOutput();
    static void scheduleNextBuffer(const std::shared_ptr<Core>& core);

    std::shared_ptr<Core> core_;
};

} // namespace audio_player
