#include "QtCaptureDevices.hpp"

#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaDevices>

#include <algorithm>
#include <limits>

namespace project_settings {

namespace {

model::CaptureDevicePosition positionOf(QCameraDevice::Position position)
{
    switch (position) {
    case QCameraDevice::BackFace:
        return model::CaptureDevicePosition::back;
    case QCameraDevice::FrontFace:
        return model::CaptureDevicePosition::front;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return model::CaptureDevicePosition::unspecified;
}

std::optional<PhotoDimensions> largestPhoto(const QList<QSize>& resolutions)
{
    const auto largest = std::max_element(resolutions.begin(), resolutions.end(),
        [](const QSize& a, const QSize& b) { return qint64(a.width()) * a.height() < qint64(b.width()) * b.height(); });
    constexpr int limit = std::numeric_limits<std::int32_t>::max();
    if (largest == resolutions.end() || largest->isEmpty() || largest->width() > limit || largest->height() > limit) {
        return std::nullopt;
    }
    return PhotoDimensions { largest->width(), largest->height() };
}

} // namespace

DiscoveredCaptureDevices discoverCaptureDevices()
{
    DiscoveredCaptureDevices result;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
        std::vector<QSize> resolutions;
        for (const QCameraFormat& format : camera.videoFormats()) {
            resolutions.push_back(format.resolution());
        }
        result.devices.push_back(
            { CaptureDevice(camera.id(), camera.description(), model::CameraDevice::wideAngleCamera,
                  positionOf(camera.position()), std::move(resolutions)),
                largestPhoto(camera.photoResolutions()) });
    }
    const QCameraDevice defaultCamera = QMediaDevices::defaultVideoInput();
    if (!defaultCamera.isNull()) {
        result.defaultDeviceId = defaultCamera.id();
    }
    return result;
}

} // namespace project_settings
