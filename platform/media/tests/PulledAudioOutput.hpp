#pragma once

#include <platform/media/AudioOutput.hpp>

#include <cmath>
#include <vector>

namespace media_test {

// Sound taken only when the test pulls it, so the test moves the player's clock.
class PulledAudioOutput final : public platform::media::AudioOutput {
public:
    void start(platform::media::AudioRenderCallback render, double) override
    {
        render_ = std::move(render);
        rendered_ = 0;
        ++starts;
    }
    void stop() override { render_ = nullptr; }
    [[nodiscard]] bool isPlaying() const override { return static_cast<bool>(render_); }
    [[nodiscard]] long long renderedFrameCount() const override { return rendered_; }

    // The left channel of the next `seconds` of sound.
    std::vector<float> pull(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 44100));
        std::vector<float> interleaved(static_cast<std::size_t>(frames) * 2);
        const int written = render_ ? render_(interleaved.data(), frames) : 0;
        rendered_ += written;
        std::vector<float> left;
        for (int index = 0; index < written; ++index) {
            left.push_back(interleaved[static_cast<std::size_t>(index) * 2]);
        }
        return left;
    }

    int starts = 0;

private:
    platform::media::AudioRenderCallback render_;
    long long rendered_ = 0;
};

} // namespace media_test
