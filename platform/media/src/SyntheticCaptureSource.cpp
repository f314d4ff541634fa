#include "platform/media/CaptureSource.hpp"

#include "platform/media/HostClock.hpp"
#include "platform/media/MediaError.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media {

std::shared_ptr<gpu::PixelBuffer> syntheticPatternFrame(QSize size, double seconds)
{
    auto frame = gpu::PixelBuffer::create(size.width(), size.height(), gpu::PixelBufferFormat::bgra32, 64);
    const double phase = seconds - std::floor(seconds);
    const int barLeft = static_cast<int>(phase * size.width());
    const int barWidth = std::max(1, size.width() / 8);
    // The red ramp once a frame rather than once a pixel: the camera's thread draws a frame every 1/30 s, and on
    // a busy machine the division in every pixel alone made it miss frames.
    std::vector<unsigned char> red(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x) {
        red[static_cast<std::size_t>(x)] = static_cast<unsigned char>(255 * x / std::max(1, size.width() - 1));
    }
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<unsigned char*>(frame->baseAddress() + static_cast<std::ptrdiff_t>(y) * frame->bytesPerRow());
        const auto blue = static_cast<unsigned char>(255 * y / std::max(1, size.height() - 1));
        for (int x = 0; x < size.width(); ++x) {
            unsigned char* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
            const bool inBar = x >= barLeft && x < barLeft + barWidth;
            // A green bar, so that nothing but the flash of a new second is white.
            pixel[0] = inBar ? 0 : blue;
            pixel[1] = inBar ? 255 : 0; // green
            pixel[2] = inBar ? 0 : red[static_cast<std::size_t>(x)];
            pixel[3] = 255;
        }
    }
    return frame;
}

namespace {

    // The whole second that falls within the frame starting at `seconds`, if any.
    std::optional<double> secondWithin(double seconds, int framesPerSecond)
    {
        // A frame time a rounding error short of the next frame does not begin that frame's second.
        const double second = std::ceil(seconds - 1e-9);
        if (second - seconds < 1.0 / framesPerSecond - 1e-9) {
            return second;
        }
        return std::nullopt;
    }

} // namespace

std::shared_ptr<gpu::PixelBuffer> syntheticCameraFrame(QSize size, double seconds, int framesPerSecond)
{
    if (!secondWithin(seconds, framesPerSecond)) {
        return syntheticPatternFrame(size, seconds);
    }
    auto frame = gpu::PixelBuffer::create(size.width(), size.height(), gpu::PixelBufferFormat::bgra32, 64);
    for (int y = 0; y < size.height(); ++y) {
        std::memset(frame->baseAddress() + static_cast<std::ptrdiff_t>(y) * frame->bytesPerRow(), 255,
            static_cast<std::size_t>(size.width()) * 4);
    }
    return frame;
}

std::vector<float> syntheticMicrophoneSamples(double seconds, int framesPerSecond, int sampleRate)
{
    const auto frames = static_cast<std::size_t>(sampleRate / framesPerSecond);
    std::vector<float> samples(frames * 2, 0.0F);
    if (const auto second = secondWithin(seconds, framesPerSecond)) {
        const auto first = static_cast<std::size_t>(std::llround((*second - seconds) * sampleRate));
        for (std::size_t index = first; index < std::min(frames, first + clickLength); ++index) {
            samples[2 * index] = 0.9F;
            samples[2 * index + 1] = 0.9F;
        }
    }
    return samples;
}

class SyntheticCaptureSource::Impl {
public:
    Impl(std::vector<CaptureDeviceInfo> devices, bool manual, int framesPerSecond)
        : devices_(std::move(devices))
        , manual_(manual)
        , framesPerSecond_(std::max(1, framesPerSecond))
    {
    }

    ~Impl() { stop(); }

    std::vector<CaptureDeviceInfo> devices() const { return devices_; }

    void start(const CaptureDeviceInfo& device, QSize resolution, bool withAudio)
    {
        const auto found = std::find(devices_.begin(), devices_.end(), device);
        if (found == devices_.end()) {
            throw MediaException(MediaError::deviceUnavailable, device.id);
        }
        stop();
        {
            std::lock_guard lock(mutex_);
            size_ = nearest(found->resolutions, resolution);
            withAudio_ = withAudio;
            running_ = true;
            stopping_ = false;
        }
        if (!manual_) {
            thread_ = std::thread([this] { run(); });
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            running_ = false;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    bool isRunning() const { return running_; }

    void setVideoHandler(VideoHandler handler)
    {
        std::lock_guard lock(mutex_);
        video_ = std::move(handler);
    }

    void setAudioHandler(AudioHandler handler)
    {
        std::lock_guard lock(mutex_);
        audio_ = std::move(handler);
    }

    void setFocusPoint(QPointF point)
    {
        std::lock_guard lock(mutex_);
        focus_ = point;
    }

    QPointF focusPoint() const
    {
        std::lock_guard lock(mutex_);
        return focus_;
    }

    QSize frameSize() const
    {
        std::lock_guard lock(mutex_);
        return size_;
    }

    platform::async::Promise<QImage> photo()
    {
        if (!running_) {
            return platform::async::Promise<QImage>::rejected(
                MediaException(MediaError::invalidState, "the camera is not running"));
        }
        return platform::async::Promise<QImage>::resolved(syntheticPatternFrame(frameSize(), hostTimeNow())->toImage());
    }

    void emitFrame(double hostTime)
    {
        VideoHandler video;
        AudioHandler audio;
        QSize size;
        bool withAudio = false;
        {
            std::lock_guard lock(mutex_);
            if (!running_) {
                return;
            }
            video = video_;
            audio = audio_;
            size = size_;
            withAudio = withAudio_;
        }
        if (video) {
            video({ syntheticCameraFrame(size, hostTime, framesPerSecond_), hostTime });
        }
        if (withAudio && audio) {
            constexpr int sampleRate = 44100;
            audio({ syntheticMicrophoneSamples(hostTime, framesPerSecond_, sampleRate), sampleRate, 2, hostTime });
        }
    }

private:
    static QSize nearest(const std::vector<QSize>& offered, QSize asked)
    {
        if (offered.empty()) {
            return asked.isEmpty() ? QSize(1280, 720) : asked;
        }
        const auto distance = [asked](QSize size) {
            return std::abs(static_cast<long long>(size.width()) * size.height()
                - static_cast<long long>(asked.width()) * asked.height());
        };
        return *std::min_element(
            offered.begin(), offered.end(), [&](QSize a, QSize b) { return distance(a) < distance(b); });
    }

    void run()
    {
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / framesPerSecond_));
        auto due = std::chrono::steady_clock::now();
        while (true) {
            {
                std::unique_lock lock(mutex_);
                if (wake_.wait_until(lock, due, [this] { return stopping_; })) {
                    return;
                }
            }
            emitFrame(hostTimeNow());
            due += interval;
        }
    }

    std::vector<CaptureDeviceInfo> devices_;
    bool manual_;
    int framesPerSecond_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    VideoHandler video_;
    AudioHandler audio_;
    QSize size_ { 1280, 720 };
    QPointF focus_ { 0.5, 0.5 };
    bool withAudio_ = false;
    bool stopping_ = false;
    std::atomic<bool> running_ { false };
};

SyntheticCaptureSource::SyntheticCaptureSource(std::vector<CaptureDeviceInfo> devices, bool manual, int framesPerSecond)
    : impl_(std::make_unique<Impl>(std::move(devices), manual, framesPerSecond))
{
}

SyntheticCaptureSource::~SyntheticCaptureSource() = default;

std::vector<CaptureDeviceInfo> SyntheticCaptureSource::defaultDevices()
{
    const std::vector<QSize> resolutions { { 640, 480 }, { 1280, 720 }, { 1920, 1080 } };
    const std::vector<QSize> photoResolutions { { 1920, 1080 } };
    return {
        { "synthetic-front", "Synthetic front camera", CaptureDevicePosition::front, CaptureDeviceType::wideAngle,
            resolutions, photoResolutions, true, true },
        { "synthetic-back", "Synthetic back camera", CaptureDevicePosition::back, CaptureDeviceType::wideAngle,
            resolutions, photoResolutions, true, false },
    };
}

std::vector<CaptureDeviceInfo> SyntheticCaptureSource::devices() const { return impl_->devices(); }
void SyntheticCaptureSource::start(const CaptureDeviceInfo& device, QSize resolution, bool withAudio)
{
    impl_->start(device, resolution, withAudio);
}
void SyntheticCaptureSource::stop() { impl_->stop(); }
bool SyntheticCaptureSource::isRunning() const { return impl_->isRunning(); }
void SyntheticCaptureSource::setVideoHandler(VideoHandler handler) { impl_->setVideoHandler(std::move(handler)); }
void SyntheticCaptureSource::setAudioHandler(AudioHandler handler) { impl_->setAudioHandler(std::move(handler)); }
void SyntheticCaptureSource::setFocusPoint(QPointF normalizedPoint, bool) { impl_->setFocusPoint(normalizedPoint); }
platform::async::Promise<QImage> SyntheticCaptureSource::capturePhoto() { return impl_->photo(); }
void SyntheticCaptureSource::emitFrame(double hostTime) { impl_->emitFrame(hostTime); }
QSize SyntheticCaptureSource::frameSize() const { return impl_->frameSize(); }
QPointF SyntheticCaptureSource::lastFocusPoint() const { return impl_->focusPoint(); }

bool usesSyntheticCapture()
{
    const char* synthetic = std::getenv("PLUMO_SYNTHETIC_CAMERA");
    return synthetic != nullptr && *synthetic != '\0' && std::string(synthetic) != "0";
}

std::unique_ptr<CaptureSource> makeDefaultCaptureSource()
{
    if (usesSyntheticCapture()) {
        return std::make_unique<SyntheticCaptureSource>();
    }
    return makeQtCaptureSource();
}

} // namespace platform::media
