#include <ProjectSettings/CameraDevices.hpp>

#include "CaptureSourceDevices.hpp"

#include <platform/media/CaptureSource.hpp>

#include <algorithm>

namespace project_settings {

CameraDevices::CameraDevices(std::vector<DevicePointer> devices, std::optional<QByteArray> defaultDeviceId)
    : devices_(std::move(devices))
    , defaultDeviceId_(std::move(defaultDeviceId))
{
}

CameraDevices& CameraDevices::shared()
{
    static CameraDevices* const instance = [] {
        auto* devices = new CameraDevices;
        devices->discover();
        return devices;
    }();
    return *instance;
}

CameraDevices::DevicePointer CameraDevices::captureDevice(
    model::CameraDevice deviceType, model::CameraPosition position) const
{
    const model::CaptureDevicePosition wanted = model::position(position);
    if (defaultDeviceId_) {
        const auto defaultDevice = std::find_if(devices_.begin(), devices_.end(),
            [&](const DevicePointer& device) { return device->id() == *defaultDeviceId_; });
        if (defaultDevice != devices_.end() && (*defaultDevice)->deviceType() == deviceType
            && (*defaultDevice)->position() == wanted) {
            return *defaultDevice;
        }
    }
    const auto atPosition = std::find_if(
        devices_.begin(), devices_.end(), [&](const DevicePointer& device) { return device->position() == wanted; });
    if (atPosition != devices_.end()) {
        return *atPosition;
    }
    return devices_.empty() ? nullptr : devices_.front();
}

std::optional<PhotoDimensions> CameraDevices::photoDimensions(const CaptureDevice& device) const
{
    const auto found = photoDimensions_.find(device.id());
    if (found == photoDimensions_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CameraDevices::setPhotoDimensions(const CaptureDevice& device, PhotoDimensions dimensions)
{
    photoDimensions_[device.id()] = dimensions;
}

void CameraDevices::discover() { discover(*platform::media::makeDefaultCaptureSource()); }

void CameraDevices::discover(const platform::media::CaptureSource& source)
{
    DiscoveredCaptureDevices discovered = discoverCaptureDevices(source);
    devices_.clear();
    for (DiscoveredCaptureDevice& found : discovered.devices) {
        auto device = std::make_shared<const CaptureDevice>(std::move(found.device));
        if (found.largestPhoto) {
            setPhotoDimensions(*device, *found.largestPhoto);
        }
        devices_.push_back(std::move(device));
    }
    defaultDeviceId_ = std::move(discovered.defaultDeviceId);
}

bool isFrontThenBack(const CameraDevices& cameras)
{
    const auto& devices = cameras.availableCaptureDevices();
    return devices.size() == 2 && devices[0]->position() == model::CaptureDevicePosition::front
        && devices[1]->position() == model::CaptureDevicePosition::back;
}

} // namespace project_settings
