#include "Camera/Camera.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>
#include <PersonSegmentation/SequenceRequestHandler.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Device.hpp>

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <iostream>

namespace camera {

std::string describe(CameraError error)
{
    switch (error) {
    case CameraError::noCaptureSession:
        return "noCaptureSession: the camera has no capture session";
    case CameraError::noCaptureDevice:
        return "noCaptureDevice: no such capture device";
    }
    return "unknown camera error";
}

namespace {

constexpr std::size_t keptSampleTimes = 600;
const QPointF centre(0.5, 0.5);

// Replaces `texture` with the pixels, reusing it when nobody else holds it and the size and format match.
void upload(std::shared_ptr<platform::gpu::Texture>& texture, const platform::gpu::PixelBuffer& pixels)
{
    const auto format = pixels.format() == platform::gpu::PixelBufferFormat::bgra32 ? platform::gpu::PixelFormat::bgra8Unorm
                                                                                    : platform::gpu::PixelFormat::r8Unorm;
    const bool reusable = texture && texture.use_count() == 1 && texture->width() == pixels.width()
        && texture->height() == pixels.height() && texture->pixelFormat() == format;
    if (!reusable) {
        platform::gpu::TextureDescriptor descriptor;
        descriptor.pixelFormat = format;
        descriptor.width = pixels.width();
        descriptor.height = pixels.height();
        texture = platform::gpu::Texture::create(platform::gpu::Device::systemDefault(), descriptor);
    }
    texture->replaceRegion(pixels.baseAddress(), pixels.bytesPerRow());
}

// The system's person segmentation: a handler of its own per camera stream, or none where it is unsupported.
std::optional<PersonMaskHandler> makeSystemPersonMaskHandler()
{
    std::shared_ptr<person_segmentation::SequenceRequestHandler> handler
        = person_segmentation::makePersonSegmentationHandler();
    if (!handler) {
        return std::nullopt;
    }
    return [handler](const platform::gpu::PixelBuffer& frame) {
        return handler->personMask(person_segmentation::FrameView::of(frame));
    };
}

} // namespace

// What the capture thread and the main thread share. Frames wait in one slot: when the main thread falls behind,
// older frames are replaced instead of piling up in its queue.
struct Camera::Shared {
    std::mutex mutex;
    Camera* owner = nullptr; // main thread only; cleared when the camera goes
    std::deque<double> sampleTimes;
    std::optional<PersonMaskHandler> maskHandler;
    platform::media::CaptureSource::VideoHandler videoConsumer;
    platform::media::CaptureSource::AudioHandler audioConsumer;
    std::optional<std::pair<platform::media::CapturedVideoFrame, std::shared_ptr<platform::gpu::PixelBuffer>>> pending;
    bool hopScheduled = false;

    static void onFrame(const std::shared_ptr<Shared>& shared, const platform::media::CapturedVideoFrame& frame)
    {
        platform::media::CaptureSource::VideoHandler consumer;
        std::optional<PersonMaskHandler> handler;
        {
            std::lock_guard lock(shared->mutex);
            shared->sampleTimes.push_back(frame.hostTime);
            if (shared->sampleTimes.size() > keptSampleTimes) {
                shared->sampleTimes.pop_front();
            }
            consumer = shared->videoConsumer;
            handler = shared->maskHandler;
        }
        if (consumer) {
            consumer(frame);
        }
        std::shared_ptr<platform::gpu::PixelBuffer> mask;
        if (handler && *handler) {
            try {
                mask = (*handler)(*frame.pixels);
            } catch (const std::exception& error) {
                std::cout << "PERSON SEGMENTATION ERROR: " << error.what() << std::endl;
            }
        }
        bool schedule = false;
        {
            std::lock_guard lock(shared->mutex);
            shared->pending.emplace(frame, std::move(mask));
            schedule = !shared->hopScheduled;
            shared->hopScheduled = true;
        }
        if (schedule) {
            platform::async::MainQueue::async([weak = std::weak_ptr<Shared>(shared)] {
                const auto state = weak.lock();
                if (!state) {
                    return;
                }
                std::optional<std::pair<platform::media::CapturedVideoFrame, std::shared_ptr<platform::gpu::PixelBuffer>>> next;
                {
                    std::lock_guard lock(state->mutex);
                    next.swap(state->pending);
                    state->hopScheduled = false;
                }
                if (next && state->owner != nullptr) {
                    state->owner->show(std::move(next->first), std::move(next->second));
                }
            });
        }
    }
};

Camera& Camera::shared()
{
    static Camera camera(platform::media::makeDefaultCaptureSource(), project_settings::CameraDevices::shared());
    static const bool releaseAtExit = [] {
        // Capture objects and textures must go while the application and its GL context still exist.
        qAddPostRoutine([] {
            Camera& instance = shared();
            instance.views_.clear();
            instance.textures_ = {};
            if (instance.source_) {
                instance.source_->stop();
            }
            instance.source_.reset();
        });
        return true;
    }();
    (void)releaseAtExit;
    return camera;
}

Camera::Camera(std::unique_ptr<platform::media::CaptureSource> source, project_settings::CameraDevices& devices)
    : source_(std::move(source))
    , devices_(devices)
    , maskFactory_(&makeSystemPersonMaskHandler)
    , shared_(std::make_shared<Shared>())
{
    shared_->owner = this;
    source_->setVideoHandler([shared = shared_](const platform::media::CapturedVideoFrame& frame) {
        Shared::onFrame(shared, frame);
    });
    source_->setAudioHandler([shared = shared_](const platform::media::CapturedAudio& audio) {
        platform::media::CaptureSource::AudioHandler consumer;
        {
            std::lock_guard lock(shared->mutex);
            consumer = shared->audioConsumer;
        }
        if (consumer) {
            consumer(audio);
        }
    });
}

Camera::~Camera()
{
    shared_->owner = nullptr;
    if (source_) {
        source_->stop();
        source_->setVideoHandler(nullptr);
        source_->setAudioHandler(nullptr);
    }
}

CaptureDevicePointer Camera::captureDevice(model::CameraDevice kind, model::CameraPosition position) const
{
    return devices_.captureDevice(kind, position);
}

model::CaptureDevicePosition Camera::activeCaptureDevicePosition() const
{
    return activeDevice_ ? activeDevice_->position() : model::CaptureDevicePosition::unspecified;
}

bool Camera::isRunning() const { return activeDevice_ && source_ && source_->isRunning(); }

QSize Camera::presetResolution() const
{
    if (captureType == model::CaptureType::image && activeDevice_) {
        if (const auto photo = devices_.photoDimensions(*activeDevice_)) {
            return { photo->width, photo->height };
        }
        const auto& sizes = activeDevice_->videoResolutions();
        if (!sizes.empty()) {
            return *std::max_element(sizes.begin(), sizes.end(),
                [](QSize a, QSize b) { return qint64(a.width()) * a.height() < qint64(b.width()) * b.height(); });
        }
    }
    if (preferredVideoPreset) {
        return model::size(*preferredVideoPreset).toSize();
    }
    return { 1280, 720 };
}

platform::async::Promise<void> Camera::configureSession(const CaptureDevicePointer& device)
{
    std::optional<platform::media::CaptureDeviceInfo> offered;
    if (device && source_) {
        for (auto& candidate : source_->devices()) {
            if (QByteArray::fromStdString(candidate.id) == device->id()) {
                offered = std::move(candidate);
                break;
            }
        }
    }
    if (!offered) {
        return platform::async::Promise<void>::rejected(
            CameraException(CameraError::noCaptureDevice, device ? device->id().toStdString() : std::string()));
    }
    activeDevice_ = device;
    activeSourceDevice_ = offered;
    auto sized = awaitCaptureSize();
    const QSize resolution = presetResolution();
    try {
        source_->start(*offered, resolution, captureType != model::CaptureType::image);
    } catch (...) {
        activeDevice_.reset();
        activeSourceDevice_.reset();
        runningResolution_.reset();
        return platform::async::Promise<void>::rejected(std::current_exception());
    }
    runningResolution_ = resolution;
    return sized;
}

void Camera::startRunning()
{
    if (!activeSourceDevice_ || !source_) {
        throw CameraException(CameraError::noCaptureSession);
    }
    const QSize resolution = presetResolution();
    if (runningResolution_ != resolution) {
        pointOfInterest.accept(centre);
        source_->start(*activeSourceDevice_, resolution, captureType != model::CaptureType::image);
        source_->setFocusPoint(centre, true);
        runningResolution_ = resolution;
    } else if (!source_->isRunning()) {
        source_->start(*activeSourceDevice_, resolution, captureType != model::CaptureType::image);
    }
}

void Camera::stopRunning()
{
    if (source_ && source_->isRunning()) {
        source_->stop();
    }
}

platform::async::Promise<void> Camera::awaitCaptureSize()
{
    captureSize_.reset();
    auto [promise, resolver] = platform::async::Promise<void>::pending();
    sizeWaiters_.push_back(resolver);
    return promise;
}

void Camera::updateVideoOrientation()
{
    isAutoFocusAndExposureLocked.accept(false);
    setPointOfInterest(true, centre);
}

QSizeF Camera::elementSize() const { return cameraElementSize(captureSize_.value_or(QSize())); }

bool Camera::isPersonSegmentationEnabled() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->maskHandler.has_value();
}

void Camera::setPersonSegmentationEnabled(bool enabled)
{
    std::optional<PersonMaskHandler> handler;
    if (enabled) {
        if (isPersonSegmentationEnabled()) {
            return;
        }
        handler = maskFactory_ ? maskFactory_() : std::nullopt;
        if (!handler) {
            return; // unsupported here: frames go on without masks
        }
    } else {
        textures_.personMask.reset();
    }
    std::lock_guard lock(shared_->mutex);
    shared_->maskHandler = std::move(handler);
}

void Camera::setPersonMaskHandlerFactory(PersonMaskHandlerFactory factory) { maskFactory_ = std::move(factory); }

double Camera::measuredFrameRate(double since) const
{
    std::vector<double> times;
    {
        std::lock_guard lock(shared_->mutex);
        times.assign(shared_->sampleTimes.begin(), shared_->sampleTimes.end());
    }
    return camera::measuredFrameRate(times, since);
}

bool Camera::isRenderableViewAttached(const metal_globals::RenderableMTKView* view) const
{
    return std::any_of(views_.begin(), views_.end(), [view](const auto& attached) { return attached.data() == view; });
}

void Camera::attachRenderableView(metal_globals::RenderableMTKView* view)
{
    if (view != nullptr && !isRenderableViewAttached(view)) {
        views_.emplace_back(view);
    }
}

void Camera::detachRenderableView(metal_globals::RenderableMTKView* view)
{
    std::erase_if(views_, [view](const auto& attached) { return attached.isNull() || attached.data() == view; });
    std::cout << "REMOVED CAMERA VIDEO CAPTURE METAL VIEW (" << views_.size() << ")" << std::endl;
}

void Camera::setPointOfInterest(bool continuous, QPointF point)
{
    pointOfInterest.accept(point);
    if (!source_) {
        return;
    }
    // The front camera's image is shown mirrored: the device's own coordinates run the other way.
    const bool mirrored = activeCaptureDevicePosition() == model::CaptureDevicePosition::front;
    source_->setFocusPoint(mirrored ? QPointF(1.0 - point.x(), point.y()) : point, continuous);
}

bool Camera::supportsContinuousAutoFocus() const
{
    return activeSourceDevice_ && activeSourceDevice_->supportsContinuousAutoFocus;
}

platform::async::Promise<QImage> Camera::capturePhoto()
{
    if (!source_ || !activeDevice_) {
        return platform::async::Promise<QImage>::rejected(CameraException(CameraError::noCaptureSession));
    }
    return source_->capturePhoto().then(
        [this, device = activeDevice_, weak = std::weak_ptr<Shared>(shared_)](const QImage& image) {
            if (const auto state = weak.lock(); state && state->owner != nullptr && !image.isNull()) {
                devices_.setPhotoDimensions(*device, { image.width(), image.height() });
            }
            return image;
        });
}

void Camera::setSampleConsumers(
    platform::media::CaptureSource::VideoHandler video, platform::media::CaptureSource::AudioHandler audio)
{
    std::lock_guard lock(shared_->mutex);
    shared_->videoConsumer = std::move(video);
    shared_->audioConsumer = std::move(audio);
}

void Camera::show(platform::media::CapturedVideoFrame frame, std::shared_ptr<platform::gpu::PixelBuffer> mask)
{
    upload(textures_.texture, *frame.pixels);
    if (mask) {
        upload(textures_.personMask, *mask);
    } else if (!isPersonSegmentationEnabled()) {
        textures_.personMask.reset();
    }
    const QSize size(frame.pixels->width(), frame.pixels->height());
    if (!captureSize_ || *captureSize_ != size) {
        captureSize_ = size;
    }
    auto waiters = std::move(sizeWaiters_);
    sizeWaiters_.clear();
    for (const auto& waiter : waiters) {
        waiter.fulfill();
    }
    std::erase_if(views_, [](const auto& view) { return view.isNull(); });
    const auto views = views_; // drawing may attach or detach views
    for (const auto& view : views) {
        if (!view.isNull()) {
            view->draw();
        }
    }
}

} // namespace camera
