#pragma once

#include <MetalGlobals/DisplayLink.hpp>

#include <platform/media/AudioOutput.hpp>

#include <QColor>
#include <QSize>
#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

// What the playback benchmarks measure playback with: a movie to key, the frame clock's frames and the sound
// handed to the output.
namespace bench_support {

// A movie of `seconds` at 30 frames a second: a coloured field with a pure green band across its middle third to key
// out, and a 440 Hz tone from its first sample.
[[nodiscard]] std::filesystem::path writeKeyedMovie(const QString& path, QSize size, QColor colour, int seconds);

// The timer's frames, with a call before and after each; at `framesPerSecond` whatever rate is asked for, when it
// is given (a display of that rate).
class CountingDisplayLink final : public metal_globals::DisplayLink {
public:
    CountingDisplayLink(std::function<void()> beforeFrame, std::function<void()> afterFrame, int framesPerSecond = 0);
    void setCallback(Callback callback) override;
    void setPreferredFramesPerSecond(int framesPerSecond) override
    {
        link_.setPreferredFramesPerSecond(fixedRate_ > 0 ? fixedRate_ : framesPerSecond);
    }
    void setPaused(bool paused) override { link_.setPaused(paused); }
    [[nodiscard]] bool isPaused() const override { return link_.isPaused(); }
    void invalidate() override { link_.invalidate(); }
    [[nodiscard]] double targetTimestamp() const override { return link_.targetTimestamp(); }

private:
    metal_globals::TimerDisplayLink link_;
    std::function<void()> beforeFrame_;
    std::function<void()> afterFrame_;
    int fixedRate_;
};

// The null output, which notes how much sound it has handed on from the first sample that is not silent (it runs,
// silent, from the player's creation on) and how late its thread took the sound at the worst. Makes itself known
// through `current` while it lives.
class CountedOutput final : public platform::media::AudioOutput {
public:
    explicit CountedOutput(const CountedOutput** current);
    ~CountedOutput() override;
    void start(platform::media::AudioRenderCallback render, double hostTime) override;
    void stop() override { output_->stop(); }
    [[nodiscard]] bool isPlaying() const override { return output_->isPlaying(); }
    [[nodiscard]] long long renderedFrameCount() const override { return output_->renderedFrameCount(); }
    // Seconds of the sound handed on so far, from its first sample that is not silent.
    [[nodiscard]] double soundSeconds() const;
    // How late, at the worst, the output's thread took sound against when a device would have taken it, in seconds.
    [[nodiscard]] double latestPull() const { return static_cast<double>(latestMicroseconds_) / 1e6; }

private:
    const CountedOutput** current_;
    std::unique_ptr<platform::media::AudioOutput> output_;
    std::atomic<long long> latestMicroseconds_ { 0 };
    std::atomic<long long> rendered_ { 0 };
    std::atomic<long long> soundStart_ { -1 };
};

} // namespace bench_support
