#include "Camera/CaptureDeviceSelection.hpp"

#include <algorithm>

namespace camera {

model::CaptureDevicePosition capturePosition(platform::media::CaptureDevicePosition position)
{
    return static_cast<model::CaptureDevicePosition>(static_cast<int>(position));
}

model::CameraDevice cameraDevice(platform::media::CaptureDeviceType type)
{
    switch (type) {
    case platform::media::CaptureDeviceType::telephoto:
        return model::CameraDevice::telephotoCamera;
    case platform::media::CaptureDeviceType::ultraWide:
        return model::CameraDevice::ultraWideCamera;
    case platform::media::CaptureDeviceType::wideAngle:
        break;
    }
    return model::CameraDevice::wideAngleCamera;
}

std::vector<CaptureDevice> orderedCaptureDevices(std::vector<CaptureDevice> devices)
{
    const auto sideRank = [](const CaptureDevice& device) {
        return device.position == platform::media::CaptureDevicePosition::front ? 0 : 1;
    };
    const auto typeRank = [](const CaptureDevice& device) { return static_cast<int>(device.type); };
    std::stable_sort(devices.begin(), devices.end(), [&](const CaptureDevice& a, const CaptureDevice& b) {
        return std::pair(sideRank(a), typeRank(a)) < std::pair(sideRank(b), typeRank(b));
    });
    return devices;
}

std::optional<CaptureDevice> selectCaptureDevice(
    const std::vector<CaptureDevice>& devices, model::CameraDevice kind, model::CameraPosition position)
{
    const model::CaptureDevicePosition wanted = model::position(position);
    const auto atPosition = [&](const CaptureDevice& device) { return capturePosition(device.position) == wanted; };
    const auto exact = std::find_if(devices.begin(), devices.end(),
        [&](const CaptureDevice& device) { return atPosition(device) && cameraDevice(device.type) == kind; });
    if (exact != devices.end()) {
        return *exact;
    }
    const auto sameSide = std::find_if(devices.begin(), devices.end(), atPosition);
    if (sameSide != devices.end()) {
        return *sameSide;
    }
    if (!devices.empty()) {
        return devices.front();
    }
    return std::nullopt;
}

QSizeF cameraElementSize(QSize captureSize)
{
    const double width = captureSize.width();
    const double height = captureSize.height();
    if (width <= 0 || height <= 0) {
        return { 0, 0 };
    }
    if (height < width) {
        return { 720, height * 720 / width };
    }
    return { width * 720 / height, 720 };
}

double measuredFrameRate(const std::vector<double>& sampleTimes, double since)
{
    std::vector<double> times;
    std::copy_if(sampleTimes.begin(), sampleTimes.end(), std::back_inserter(times),
        [since](double time) { return time >= since; });
    if (times.size() < 2) {
        return 0;
    }
    const auto [first, last] = std::minmax_element(times.begin(), times.end());
    if (*last <= *first) {
        return 0;
    }
    return static_cast<double>(times.size() - 1) / (*last - *first);
}

} // namespace camera
