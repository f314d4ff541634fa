#pragma once

#include <ProjectSettings/CameraDevices.hpp>

#include <QSize>

#include <memory>
#include <vector>

namespace settings_screens_testing {

inline const QSize size4K(3840, 2160);
inline const QSize size1080(1920, 1080);
inline const QSize size720(1280, 720);
inline const QSize sizeVGA(640, 480);

inline project_settings::CameraDevices::DevicePointer camera(const char* name, model::CaptureDevicePosition position,
    std::vector<QSize> resolutions, model::CameraDevice type = model::CameraDevice::wideAngleCamera)
{
    return std::make_shared<const project_settings::CaptureDevice>(
        QByteArray(name), QString::fromLatin1(name), type, position, std::move(resolutions));
}

// The camera sets the settings screens are tried with.
inline project_settings::CameraDevices frontAndBack()
{
    return project_settings::CameraDevices(
        { camera("Front", model::CaptureDevicePosition::front, { size1080 }),
            camera("Back", model::CaptureDevicePosition::back, { size4K }) },
        std::nullopt);
}

inline project_settings::CameraDevices oneWebcam()
{
    return project_settings::CameraDevices(
        { camera("Webcam", model::CaptureDevicePosition::unspecified, { size720 }) }, std::nullopt);
}

inline project_settings::CameraDevices frontBackAndTelephoto()
{
    return project_settings::CameraDevices({ camera("Front", model::CaptureDevicePosition::front, { size1080 }),
                                               camera("Back", model::CaptureDevicePosition::back, { size4K }),
                                               camera("Telephoto", model::CaptureDevicePosition::back, { size1080 },
                                                   model::CameraDevice::telephotoCamera) },
        std::nullopt);
}

} // namespace settings_screens_testing
