#include <AudioPlayer/AudioPlayer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/HostClock.hpp>

#include <QDebug>

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>
#include <new>

namespace audio_player {

const char* caseName(AudioPlayerError error)
{
    switch (error) {
    case AudioPlayerError::createAudioFormatFailed:
        return "createAudioFormatFailed";
    case AudioPlayerError::createAudioPCMBufferFailed:
        return "createAudioPCMBufferFailed";
    }
    return "unknown";
}

namespace {

// One slot of the ring: planar float samples.
struct PcmBuffer {
    explicit PcmBuffer(int capacity)
        : capacity(capacity)
        , left(static_cast<std::size_t>(capacity))
        , right(static_cast<std::size_t>(capacity))
    {
    }
    int capacity;
    int frameLength = 0;
    std::vector<float> left;
    std::vector<float> right;
};

// A queued block and how far the output has played it.
struct Scheduled {
    std::shared_ptr<PcmBuffer> buffer;
    int position = 0;
};

std::shared_ptr<PcmBuffer> makeBuffer(int capacity)
{
    if (capacity <= 0) {
        return nullptr;
    }
    try {
        return std::make_shared<PcmBuffer>(capacity);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

struct AudioPlayer::Core {
    std::unique_ptr<platform::media::AudioOutput> output;
    std::unique_ptr<AudioSampleReader> reader;
    bool hasNode = false;
    bool hasMicrophone = false;
    // Main thread only.
    std::array<std::shared_ptr<PcmBuffer>, bufferCount> buffers;
    int bufferIndex = 0;
    bool done = false;

    // Shared with the output's thread.
    mutable std::mutex mutex;
    std::deque<Scheduled> queue;
    bool isNodePlaying = false;
    double nodeStartHostTime = 0;
    double outputStartHostTime = 0;
    long long framesRendered = 0;
    float microphoneVolume = 1;
    std::deque<float> microphoneSamples;

    // The output's pull: queued sound from the node's start time on, the microphone on top, silence elsewhere.
    int render(float* interleaved, int frameCount, const std::weak_ptr<Core>& weakSelf)
    {
        int finished = 0;
        {
            std::lock_guard lock(mutex);
            for (int frame = 0; frame < frameCount; ++frame) {
                float left = 0;
                float right = 0;
                const double hostTime = outputStartHostTime + static_cast<double>(framesRendered + frame) / sampleRate;
                // Half a frame of slack: the frame nearest the start time is the first one played.
                if (isNodePlaying && hostTime + 0.5 / sampleRate >= nodeStartHostTime && !queue.empty()) {
                    Scheduled& front = queue.front();
                    left = front.buffer->left[static_cast<std::size_t>(front.position)];
                    right = front.buffer->right[static_cast<std::size_t>(front.position)];
                    if (++front.position >= front.buffer->frameLength) {
                        queue.pop_front();
                        ++finished;
                    }
                }
                if (microphoneSamples.size() >= 2) {
                    left += microphoneSamples.front() * microphoneVolume;
                    microphoneSamples.pop_front();
                    right += microphoneSamples.front() * microphoneVolume;
                    microphoneSamples.pop_front();
                }
                interleaved[2 * frame] = left;
                interleaved[2 * frame + 1] = right;
            }
            framesRendered += frameCount;
        }
        for (int i = 0; i < finished; ++i) {
            completeBuffer(weakSelf);
        }
        return frameCount;
    }

    // A finished block has the next one read, on the main queue.
    static void completeBuffer(const std::weak_ptr<Core>& weakSelf)
    {
        platform::async::MainQueue::async([weakSelf] {
            if (const auto self = weakSelf.lock(); self && !self->done) {
                AudioPlayer::scheduleNextBuffer(self);
            }
        });
    }
};

AudioPlayer::AudioPlayer(std::unique_ptr<AudioSampleReader> reader, bool isMicrophoneEnabled,
    std::unique_ptr<platform::media::AudioOutput> output)
    : core_(std::make_shared<Core>())
{
    core_->output = std::move(output);
    core_->hasMicrophone = isMicrophoneEnabled;
    if (reader) {
        core_->hasNode = true;
        core_->reader = std::move(reader);
        for (int i = 0; i < bufferCount; ++i) {
            if (!core_->done) {
                scheduleNextBuffer(core_);
            }
        }
    }
    startOutput();
}

AudioPlayer::~AudioPlayer()
{
    {
        std::lock_guard lock(core_->mutex);
        core_->isNodePlaying = false;
        core_->queue.clear();
    }
    core_->output->stop();
}

void AudioPlayer::startOutput()
{
    const std::weak_ptr<Core> weakCore = core_;
    Core* core = core_.get();
    {
        std::lock_guard lock(core->mutex);
        core->outputStartHostTime = platform::media::hostTimeNow();
        core->framesRendered = 0;
    }
    // The output is stopped (its thread joined) before the core goes, so the pull may use it directly.
    core->output->start([core, weakCore](float* interleaved,
                            int frameCount) { return core->render(interleaved, frameCount, weakCore); },
        core->outputStartHostTime);
}

void AudioPlayer::play(std::optional<double> hostTime)
{
    if (!core_->output->isPlaying()) {
        startOutput();
    }
    if (core_->hasNode) {
        std::lock_guard lock(core_->mutex);
        core_->isNodePlaying = true;
        core_->nodeStartHostTime = hostTime.value_or(-std::numeric_limits<double>::infinity());
    }
}

void AudioPlayer::pause()
{
    {
        std::lock_guard lock(core_->mutex);
        core_->isNodePlaying = false;
    }
    core_->output->stop();
}

void AudioPlayer::stop()
{
    std::size_t flushed = 0;
    {
        std::lock_guard lock(core_->mutex);
        core_->isNodePlaying = false;
        flushed = core_->queue.size();
        core_->queue.clear();
    }
    core_->output->stop();
    // Dropped blocks finish as played ones do: each has the next block read.
    for (std::size_t i = 0; i < flushed; ++i) {
        Core::completeBuffer(core_);
    }
}

bool AudioPlayer::isRunning() const
{
    return core_->output->isPlaying();
}

float AudioPlayer::microphoneVolume() const
{
    if (!core_->hasMicrophone) {
        return 0;
    }
    std::lock_guard lock(core_->mutex);
    return core_->microphoneVolume;
}

void AudioPlayer::setMicrophoneVolume(float volume)
{
    if (!core_->hasMicrophone) {
        return;
    }
    std::lock_guard lock(core_->mutex);
    core_->microphoneVolume = volume;
}

void AudioPlayer::feedMicrophone(const float* interleaved, int frameCount)
{
    if (!core_->hasMicrophone || frameCount <= 0) {
        return;
    }
    std::lock_guard lock(core_->mutex);
    core_->microphoneSamples.insert(core_->microphoneSamples.end(), interleaved, interleaved + 2 * frameCount);
    // Sound the output has not taken within a second is dropped rather than played late.
    const std::size_t limit = 2 * static_cast<std::size_t>(sampleRate);
    while (core_->microphoneSamples.size() > limit) {
        core_->microphoneSamples.pop_front();
    }
}

void AudioPlayer::scheduleNextBuffer(const std::shared_ptr<Core>& core)
{
    if (core->done) {
        return;
    }
    if (!core->reader || !core->reader->isReading() || !core->hasNode) {
        core->done = true;
        return;
    }
    std::optional<AudioSampleBuffer> sample = core->reader->copyNextSampleBuffer();
    if (!sample) {
        core->done = true;
        return;
    }
    const int n = sample->frameCount;
    const int slot = core->bufferIndex;
    core->bufferIndex = (slot + 1) % bufferCount;
    std::shared_ptr<PcmBuffer>& buffer = core->buffers[static_cast<std::size_t>(slot)];
    // A slot whose block is still queued is never written over.
    if (!buffer || buffer->capacity < n || buffer.use_count() > 1) {
        buffer = makeBuffer(n);
        if (!buffer) {
            qWarning().noquote() << caseName(AudioPlayerError::createAudioPCMBufferFailed);
            return;
        }
    }
    // A block shorter than its two channels of n samples is broken: the sound ends there.
    if (n < 0 || sample->data.size() < 2 * static_cast<std::size_t>(n)) {
        core->done = true;
        return;
    }
    std::copy_n(sample->data.begin(), n, buffer->left.begin());
    std::copy_n(sample->data.begin() + n, n, buffer->right.begin());
    buffer->frameLength = n;
    std::lock_guard lock(core->mutex);
    core->queue.push_back(Scheduled { buffer, 0 });
}

std::array<AudioPlayer::SlotInfo, AudioPlayer::bufferCount> AudioPlayer::ringSlots() const
{
    std::array<SlotInfo, bufferCount> info {};
    std::lock_guard lock(core_->mutex);
    for (std::size_t i = 0; i < info.size(); ++i) {
        if (const auto& buffer = core_->buffers[i]) {
            info[i] = { buffer->capacity, buffer->frameLength };
        }
    }
    return info;
}

bool AudioPlayer::isDone() const
{
    return core_->done;
}

int AudioPlayer::scheduledBufferCount() const
{
    std::lock_guard lock(core_->mutex);
    return static_cast<int>(core_->queue.size());
}

bool AudioPlayer::hasPlayerNode() const
{
    return core_->hasNode;
}

} // namespace audio_player
