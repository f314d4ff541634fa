#include "platform/media/AudioOutput.hpp"
#include "platform/media/HostClock.hpp"
#include "platform/media/MediaError.hpp"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cmath>

namespace platform::media {

namespace {

// The pull side of the sink: every read asks the render callback for whole stereo float frames.
class RenderDevice final : public QIODevice {
public:
    RenderDevice(AudioRenderCallback render, std::atomic<long long>& rendered)
        : render_(std::move(render))
        , rendered_(rendered)
    {
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maximumSize) override
    {
        if (ended_) {
            return 0;
        }
        const auto frameCount = static_cast<int>(maximumSize / static_cast<qint64>(2 * sizeof(float)));
        if (frameCount <= 0) {
            return 0;
        }
        const int written = render_(reinterpret_cast<float*>(data), frameCount);
        rendered_ += written;
        ended_ = written < frameCount;
        return static_cast<qint64>(written) * static_cast<qint64>(2 * sizeof(float));
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioRenderCallback render_;
    std::atomic<long long>& rendered_;
    bool ended_ = false;
};

// Plays through the default device. Lives on the GUI thread, which Qt's sink needs.
class QtAudioOutput final : public AudioOutput {
public:
    explicit QtAudioOutput(QAudioDevice device)
        : device_(std::move(device))
    {
        format_.setSampleRate(44100);
        format_.setChannelCount(2);
        format_.setSampleFormat(QAudioFormat::Float);
    }

    ~QtAudioOutput() override { stop(); }

    void start(AudioRenderCallback render, double hostTime) override
    {
        if (sink_) {
            throw MediaException(MediaError::invalidState, "already playing");
        }
        if (!device_.isFormatSupported(format_)) {
            throw MediaException(MediaError::deviceUnavailable, "44.1 kHz stereo float");
        }
        rendered_ = 0;
        source_ = std::make_unique<RenderDevice>(std::move(render), rendered_);
        source_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device_, format_);
        const auto delay = static_cast<int>(std::max(0.0, std::round((hostTime - hostTimeNow()) * 1000.0)));
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            if (sink_) {
                sink_->start(source_.get());
            }
        });
        timer_->start(delay);
    }

    void stop() override
    {
        timer_.reset();
        if (sink_) {
            sink_->stop();
        }
        sink_.reset();
        source_.reset();
    }

    bool isPlaying() const override
    {
        return sink_ && (timer_->isActive() || sink_->state() == QAudio::ActiveState);
    }

    long long renderedFrameCount() const override { return rendered_; }

private:
    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<RenderDevice> source_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QTimer> timer_;
    std::atomic<long long> rendered_ { 0 };
};

} // namespace

std::unique_ptr<AudioOutput> makeDefaultAudioOutput()
{
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return makeNullAudioOutput();
    }
    return std::make_unique<QtAudioOutput>(std::move(device));
}

} // namespace platform::media
