#pragma once

#include <ProjectSettings/CameraDevices.hpp>

#include <memory>
#include <vector>

namespace project_settings::testing {

inline const QSize size4K(3840, 2160);
inline const QSize size1080(1920, 1080);
inline const QSize size720(1280, 720);
inline const QSize sizeVGA(640, 480);

inline CameraDevices::DevicePointer camera(const char* id, model::CaptureDevicePosition position,
    std::vector<QSize> resolutions, model::CameraDevice type = model::CameraDevice::wideAngleCamera)
{
    return std::make_shared<const CaptureDevice>(
        QByteArray(id), QString::fromLatin1(id), type, position, std::move(resolutions));
}

} // namespace project_settings::testing
