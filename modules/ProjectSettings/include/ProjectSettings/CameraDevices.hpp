#pragma once

#include <ProjectSettings/CaptureDevice.hpp>

#include <Model/CaptureSettings.hpp>

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::media {
class CaptureSource;
}

namespace project_settings {

// Width and height of the photos a camera takes.
struct PhotoDimensions {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PhotoDimensions&, const PhotoDimensions&) = default;
};

// The cameras the application can use, and the photo sizes learnt of them. The shared instance lists the
// cameras that the capture layer reports, and the shared camera records the photo sizes it learns here; tests
// make their own. Use on the GUI thread.
class CameraDevices {
public:
    using DevicePointer = std::shared_ptr<const CaptureDevice>;

    CameraDevices() = default;
    // `defaultDeviceId`: the capture layer's default camera, if any.
    CameraDevices(std::vector<DevicePointer> devices, std::optional<QByteArray> defaultDeviceId);

    // The process-wide cameras: discovered through the capture layer on first use.
    static CameraDevices& shared();

    // Empty before discovery.
    [[nodiscard]] const std::vector<DevicePointer>& availableCaptureDevices() const { return devices_; }
    // The default camera when it is of that kind at that position; else the first camera at that position;
    // else the first camera; none without cameras.
    [[nodiscard]] DevicePointer captureDevice(model::CameraDevice deviceType, model::CameraPosition position) const;

    // Photo sizes by camera id, filled as they become known.
    [[nodiscard]] const std::map<QByteArray, PhotoDimensions>& deviceToPhotoDimensionsMap() const
    {
        return photoDimensions_;
    }
    [[nodiscard]] std::optional<PhotoDimensions> photoDimensions(const CaptureDevice& device) const;
    void setPhotoDimensions(const CaptureDevice& device, PhotoDimensions dimensions);

    // Replaces the camera list with what the capture layer reports now (photo sizes it reports are recorded):
    // front cameras first, then wide-angle, telephoto, ultra-wide. The capture layer is the desktop's cameras, or
    // the synthetic camera when the environment asks for it.
    void discover();
    void discover(const platform::media::CaptureSource& source);

private:
    std::vector<DevicePointer> devices_;
    std::optional<QByteArray> defaultDeviceId_;
    std::map<QByteArray, PhotoDimensions> photoDimensions_;
};

// Exactly one front camera followed by one back camera: a side is then chosen by position alone.
[[nodiscard]] bool isFrontThenBack(const CameraDevices& cameras);

} // namespace project_settings
