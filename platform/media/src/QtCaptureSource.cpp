#include "platform/media/CaptureSource.hpp"
#include "platform/media/HostClock.hpp"
#include "platform/media/MediaError.hpp"

#include <platform/async/MainQueue.hpp>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::media {

namespace {

CaptureDevicePosition positionOf(const QCameraDevice& device)
{
    switch (device.position()) {
    case QCameraDevice::FrontFace:
        return CaptureDevicePosition::front;
    case QCameraDevice::BackFace:
        return CaptureDevicePosition::back;
    default:
        return CaptureDevicePosition::unspecified;
    }
}

std::shared_ptr<gpu::PixelBuffer> toPixelBuffer(const QImage& image)
{
    // ARGB32 lies in memory as blue, green, red, alpha on little-endian machines: the pixel buffer's order.
    const QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    auto buffer = gpu::PixelBuffer::create(converted.width(), converted.height(), gpu::PixelBufferFormat::bgra32, 64);
    const auto rowBytes = static_cast<std::size_t>(converted.width()) * 4;
    for (int row = 0; row < converted.height(); ++row) {
        std::memcpy(buffer->baseAddress() + static_cast<std::ptrdiff_t>(row) * buffer->bytesPerRow(),
            converted.constScanLine(row), rowBytes);
    }
    return buffer;
}

// The desktop's cameras. Qt's capture objects live on the GUI thread; frames arrive there too.
class QtCaptureSource final : public CaptureSource {
public:
    std::vector<CaptureDeviceInfo> devices() const override
    {
        const QByteArray defaultId = QMediaDevices::defaultVideoInput().id();
        std::vector<CaptureDeviceInfo> found;
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
            CaptureDeviceInfo info;
            info.id = device.id().toStdString();
            info.localizedName = device.description();
            info.position = positionOf(device);
            info.type = CaptureDeviceType::wideAngle;
            for (const auto& format : device.videoFormats()) {
                if (std::find(info.resolutions.begin(), info.resolutions.end(), format.resolution())
                    == info.resolutions.end()) {
                    info.resolutions.push_back(format.resolution());
                }
            }
            for (const QSize& size : device.photoResolutions()) {
                info.photoResolutions.push_back(size);
            }
            info.isDefault = !defaultId.isEmpty() && device.id() == defaultId;
            found.push_back(std::move(info));
        }
        return found;
    }

    void start(const CaptureDeviceInfo& device, QSize resolution, bool withAudio) override
    {
        stop();
        const auto inputs = QMediaDevices::videoInputs();
        const auto match = std::find_if(inputs.begin(), inputs.end(),
            [&](const QCameraDevice& input) { return input.id().toStdString() == device.id; });
        if (match == inputs.end()) {
            throw MediaException(MediaError::deviceUnavailable, device.id);
        }
        camera_ = std::make_unique<QCamera>(*match);
        const auto formats = match->videoFormats();
        if (!formats.isEmpty()) {
            const auto nearest = std::min_element(formats.begin(), formats.end(), [resolution](auto a, auto b) {
                const auto area = [resolution](QSize size) {
                    return std::abs(size.width() * size.height() - resolution.width() * resolution.height());
                };
                return area(a.resolution()) < area(b.resolution());
            });
            camera_->setCameraFormat(*nearest);
        }
        sink_ = std::make_unique<QVideoSink>();
        imageCapture_ = std::make_unique<QImageCapture>();
        session_ = std::make_unique<QMediaCaptureSession>();
        session_->setCamera(camera_.get());
        session_->setVideoSink(sink_.get());
        session_->setImageCapture(imageCapture_.get());
        QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
            VideoHandler handler;
            {
                std::lock_guard lock(mutex_);
                handler = video_;
            }
            if (handler && frame.isValid()) {
                handler({ toPixelBuffer(frame.toImage()), hostTimeNow() });
            }
        });
        if (withAudio) {
            startAudio();
        }
        camera_->start();
        if (camera_->error() != QCamera::NoError) {
            const std::string message = camera_->errorString().toStdString();
            stop();
            throw MediaException(MediaError::deviceUnavailable, message);
        }
    }

    void stop() override
    {
        if (audioSource_) {
            audioSource_->stop();
        }
        audioSource_.reset();
        if (camera_) {
            camera_->stop();
        }
        session_.reset();
        imageCapture_.reset();
        sink_.reset();
        camera_.reset();
    }

    bool isRunning() const override { return camera_ && camera_->isActive(); }

    void setVideoHandler(VideoHandler handler) override
    {
        std::lock_guard lock(mutex_);
        video_ = std::move(handler);
    }

    void setAudioHandler(AudioHandler handler) override
    {
        std::lock_guard lock(mutex_);
        audio_ = std::move(handler);
    }

    // Qt offers no single-shot focus: both kinds select automatic focus at the point.
    void setFocusPoint(QPointF normalizedPoint, bool) override
    {
        if (!camera_) {
            return;
        }
        if (camera_->isFocusModeSupported(QCamera::FocusModeAuto)) {
            camera_->setFocusMode(QCamera::FocusModeAuto);
        }
        if (camera_->supportedFeatures().testFlag(QCamera::Feature::CustomFocusPoint)) {
            camera_->setCustomFocusPoint(normalizedPoint);
        }
    }

    platform::async::Promise<QImage> capturePhoto() override
    {
        if (!imageCapture_ || !isRunning()) {
            return platform::async::Promise<QImage>::rejected(
                MediaException(MediaError::invalidState, "the camera is not running"));
        }
        // Not a structured binding: lambdas below capture the resolver.
        auto pending = platform::async::Promise<QImage>::pending();
        auto promise = std::move(pending.first);
        const auto resolver = pending.second;
        auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
        const auto disconnectAll = [connections] {
            for (const auto& connection : *connections) {
                QObject::disconnect(connection);
            }
        };
        connections->push_back(QObject::connect(imageCapture_.get(), &QImageCapture::imageCaptured,
            [resolver = resolver, disconnectAll](int, const QImage& image) {
                disconnectAll();
                resolver.fulfill(image);
            }));
        connections->push_back(QObject::connect(imageCapture_.get(), &QImageCapture::errorOccurred,
            [resolver = resolver, disconnectAll](int, QImageCapture::Error, const QString& message) {
                disconnectAll();
                resolver.reject(MediaException(MediaError::deviceUnavailable, message.toStdString()));
            }));
        imageCapture_->capture();
        return promise;
    }

private:
    void startAudio()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            return; // recording goes on without sound
        }
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format)) {
            format = device.preferredFormat();
            format.setSampleFormat(QAudioFormat::Float);
        }
        audioSource_ = std::make_unique<QAudioSource>(device, format);
        QIODevice* input = audioSource_->start();
        if (input == nullptr) {
            audioSource_.reset();
            return;
        }
        QObject::connect(input, &QIODevice::readyRead, [this, input, format] {
            const QByteArray bytes = input->readAll();
            AudioHandler handler;
            {
                std::lock_guard lock(mutex_);
                handler = audio_;
            }
            if (!handler || bytes.isEmpty()) {
                return;
            }
            CapturedAudio audio;
            audio.sampleRate = format.sampleRate();
            audio.channelCount = format.channelCount();
            audio.hostTime = hostTimeNow();
            audio.interleaved.resize(static_cast<std::size_t>(bytes.size()) / sizeof(float));
            std::memcpy(audio.interleaved.data(), bytes.constData(), audio.interleaved.size() * sizeof(float));
            handler(audio);
        });
    }

    std::mutex mutex_;
    VideoHandler video_;
    AudioHandler audio_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QImageCapture> imageCapture_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QAudioSource> audioSource_;
};

} // namespace

std::unique_ptr<CaptureSource> makeQtCaptureSource() { return std::make_unique<QtCaptureSource>(); }

} // namespace platform::media
