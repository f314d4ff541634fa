#include "platform/media/AudioOutput.hpp"
#include "platform/media/HostClock.hpp"
#include "platform/media/MediaError.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media {

namespace {

// Pulls 10 ms of sound every 10 ms of host time on its own thread, as a device would.
class NullAudioOutput final : public AudioOutput {
public:
    ~NullAudioOutput() override { stop(); }

    void start(AudioRenderCallback render, double hostTime) override
    {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) {
            throw MediaException(MediaError::invalidState, "already playing");
        }
        stopping_ = false;
        playing_ = true;
        rendered_ = 0;
        thread_ = std::thread([this, render = std::move(render), hostTime] { run(render, hostTime); });
    }

    void stop() override
    {
        std::thread finishing;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            finishing = std::move(thread_);
        }
        wake_.notify_all();
        if (finishing.joinable()) {
            finishing.join();
        }
        playing_ = false;
    }

    bool isPlaying() const override { return playing_; }
    long long renderedFrameCount() const override { return rendered_; }

private:
    static constexpr int sampleRate = 44100;
    static constexpr int chunkFrames = sampleRate / 100;

    void run(const AudioRenderCallback& render, double hostTime)
    {
        using Seconds = std::chrono::duration<double>;
        // The host clock is read before the steady one and the lead rounded up, so a pause between the readings
        // can only start the sound late, never before `hostTime`.
        const double lead = hostTime - hostTimeNow();
        const auto start
            = std::chrono::steady_clock::now() + std::chrono::ceil<std::chrono::steady_clock::duration>(Seconds(lead));
        std::vector<float> chunk(static_cast<std::size_t>(chunkFrames) * 2);
        for (long long chunkIndex = 0;; ++chunkIndex) {
            const auto due = start
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    Seconds(static_cast<double>(chunkIndex * chunkFrames) / sampleRate));
            {
                std::unique_lock lock(mutex_);
                if (wake_.wait_until(lock, due, [this] { return stopping_; })) {
                    return;
                }
            }
            const int written = render(chunk.data(), chunkFrames);
            rendered_ += written;
            if (written < chunkFrames) {
                playing_ = false;
                return;
            }
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    std::atomic<bool> playing_ { false };
    std::atomic<long long> rendered_ { 0 };
};

} // namespace

std::unique_ptr<AudioOutput> makeNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }

} // namespace platform::media
