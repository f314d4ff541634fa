#pragma once

#include <ProjectSettings/CameraDevices.hpp>

#include <Model/Composition.hpp>
#include <Model/CompositionDocument.hpp>

#include <QRectF>
#include <QUuid>

namespace project_settings_view::testing {

// A video project on the back wide-angle camera, on a canvas no setting gives, so any refresh shows.
inline model::CompositionDocument projectDocument()
{
    return model::CompositionDocument(model::Composition(QRectF(-10, -10, 20, 20), {}, QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt,
        QStringLiteral("Beach"), std::nullopt, std::nullopt, QPointF(), 1);
}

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

} // namespace project_settings_view::testing
