#pragma once

#include "Camera/CameraMeasures.hpp"

#include <Model/CaptureSettings.hpp>
#include <ProjectSettings/CameraDevices.hpp>

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/media/CaptureSource.hpp>
#include <platform/reactive/Relays.hpp>

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace metal_globals {
class RenderableMTKView;
}

namespace camera {

using CaptureDevice = project_settings::CaptureDevice;
using CaptureDevicePointer = project_settings::CameraDevices::DevicePointer;

enum class CameraError {
    noCaptureSession, // startRunning before configureSession
    noCaptureDevice, // configureSession without a usable device
};

std::string describe(CameraError error);
using CameraException = platform::errors::CodedException<CameraError>;

// The newest camera frame and the newest person mask made from it, either absent.
struct CameraTextures {
    std::shared_ptr<platform::gpu::Texture> texture;
    std::shared_ptr<platform::gpu::Texture> personMask;
};

// Turns a camera frame (BGRA) into a one-component person mask, or none when there is no result; runs on the
// camera's video queue. Throws the segmentation's error.
using PersonMaskHandler
    = std::function<std::shared_ptr<platform::gpu::PixelBuffer>(const platform::gpu::PixelBuffer& frame)>;
// Makes a per-frame handler, or none where person segmentation is unsupported.
using PersonMaskHandlerFactory = std::function<std::optional<PersonMaskHandler>()>;

// The one camera of the application: devices, the capture session, the newest frame as a texture (swapped on
// the main queue only), views drawn on every frame, focus relays and the measured frame rate. Main thread only,
// except where a member says otherwise.
class Camera {
public:
    // Made on first use over the default capture source (the synthetic camera when the environment asks for it)
    // and the shared camera list.
    static Camera& shared();

    // `devices` lists the source's cameras (discovered from it) and keeps the photo sizes the camera learns.
    Camera(std::unique_ptr<platform::media::CaptureSource> source, project_settings::CameraDevices& devices);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Front cameras first, then by kind.
    [[nodiscard]] const std::vector<CaptureDevicePointer>& availableCaptureDevices() const
    {
        return devices_.availableCaptureDevices();
    }
    // The default camera of that kind at that position, else the first at that position, else the first; null
    // without cameras.
    [[nodiscard]] CaptureDevicePointer captureDevice(model::CameraDevice kind, model::CameraPosition position) const;
    // Photo sizes learnt so far, by camera id.
    [[nodiscard]] const std::map<QByteArray, project_settings::PhotoDimensions>& deviceToPhotoDimensionsMap() const
    {
        return devices_.deviceToPhotoDimensionsMap();
    }

    [[nodiscard]] const CaptureDevicePointer& activeCaptureDevice() const { return activeDevice_; }
    [[nodiscard]] model::CaptureDevicePosition activeCaptureDevicePosition() const;
    std::optional<model::VideoPreset> preferredVideoPreset;
    model::CaptureType captureType = model::CaptureType::video;

    // A session exists once configured; running while its source delivers.
    [[nodiscard]] bool hasCaptureSession() const { return activeDevice_ != nullptr; }
    [[nodiscard]] bool isRunning() const;

    // Desktop cameras and microphones need no permission beyond existing. Rebuilds the session for the device
    // (sound too unless capturing stills) and starts it; fulfils once the first frame has set the capture size.
    // Rejects with the capture source's error when the device will not open.
    // Rejects with CameraError::noCaptureDevice for a camera the source does not offer.
    platform::async::Promise<void> configureSession(const CaptureDevicePointer& device);
    // Applies the preset (the largest photo size for still capture, else the preferred preset or 1280 x 720),
    // recentres the point of interest when the preset changed and starts the session if it is not running.
    // Throws CameraException(noCaptureSession) before configureSession.
    void startRunning();
    void stopRunning();
    // Forgets the capture size; fulfils when the next frame sets it.
    platform::async::Promise<void> awaitCaptureSize();
    // There is no device orientation on a desktop: only unlocks focus and refocuses the centre.
    void updateVideoOrientation();

    [[nodiscard]] std::optional<QSize> captureSize() const { return captureSize_; }
    [[nodiscard]] QSizeF elementSize() const;
    [[nodiscard]] std::shared_ptr<platform::gpu::Texture> currentTexture() const { return textures_.texture; }
    [[nodiscard]] const CameraTextures& currentTextures() const { return textures_; }

    [[nodiscard]] bool isPersonSegmentationEnabled() const;
    // True makes a per-frame handler through the factory when there is none (none where unsupported); false drops it.
    void setPersonSegmentationEnabled(bool enabled);
    // Replaces the system's person segmentation (tests give their own).
    void setPersonMaskHandlerFactory(PersonMaskHandlerFactory factory);
    [[nodiscard]] const PersonMaskHandlerFactory& personMaskHandlerFactory() const { return maskFactory_; }

    // Frames per second of the frames stamped at or after `since` (host clock).
    [[nodiscard]] double measuredFrameRate(double since) const;

    [[nodiscard]] bool isRenderableViewAttached(const metal_globals::RenderableMTKView* view) const;
    void attachRenderableView(metal_globals::RenderableMTKView* view);
    void detachRenderableView(metal_globals::RenderableMTKView* view);

    // The focus and exposure point in the unit square of the image ((0.5, 0.5) the centre).
    platform::reactive::BehaviorRelay<QPointF> pointOfInterest { QPointF(0.5, 0.5) };
    platform::reactive::BehaviorRelay<bool> isAutoFocusAndExposureLocked { false };
    // Publishes the point and focuses there, continuously or once.
    void setPointOfInterest(bool continuous, QPointF point);
    [[nodiscard]] bool supportsContinuousAutoFocus() const;

    // A still from the running session; records the photo size of the active camera.
    platform::async::Promise<QImage> capturePhoto();

    // Where live recording takes the raw samples; called on the camera's queues, not the main thread.
    void setSampleConsumers(platform::media::CaptureSource::VideoHandler video,
        platform::media::CaptureSource::AudioHandler audio);

private:
    struct Shared;
    void receive(const platform::media::CapturedVideoFrame& frame);
    void show(platform::media::CapturedVideoFrame frame, std::shared_ptr<platform::gpu::PixelBuffer> mask);
    [[nodiscard]] QSize presetResolution() const;

    std::unique_ptr<platform::media::CaptureSource> source_;
    project_settings::CameraDevices& devices_;
    CaptureDevicePointer activeDevice_;
    std::optional<platform::media::CaptureDeviceInfo> activeSourceDevice_; // the source's own description of it
    std::optional<QSize> runningResolution_;
    std::optional<QSize> captureSize_;
    std::vector<platform::async::Resolver<void>> sizeWaiters_;
    CameraTextures textures_;
    std::vector<QPointer<metal_globals::RenderableMTKView>> views_;
    PersonMaskHandlerFactory maskFactory_;
    // Shared with the capture thread.
    std::shared_ptr<Shared> shared_;
};

} // namespace camera
