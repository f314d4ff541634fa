#include "CaptureSourceDevices.hpp"

#include <platform/media/CaptureSource.hpp>

#include <algorithm>
#include <limits>

namespace project_settings {

namespace {

model::CameraDevice deviceTypeOf(platform::media::CaptureDeviceType type)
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

std::optional<PhotoDimensions> largestPhoto(const std::vector<QSize>& resolutions)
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

DiscoveredCaptureDevices discoverCaptureDevices(const platform::media::CaptureSource& source)
{
    std::vector<platform::media::CaptureDeviceInfo> reported = source.devices();
    const auto sideRank = [](const platform::media::CaptureDeviceInfo& device) {
        return device.position == platform::media::CaptureDevicePosition::front ? 0 : 1;
    };
    std::stable_sort(reported.begin(), reported.end(), [&](const auto& a, const auto& b) {
        return std::pair(sideRank(a), static_cast<int>(a.type)) < std::pair(sideRank(b), static_cast<int>(b.type));
    });
    DiscoveredCaptureDevices result;
    for (const platform::media::CaptureDeviceInfo& device : reported) {
        result.devices.push_back({ CaptureDevice(QByteArray::fromStdString(device.id), device.localizedName,
                                       deviceTypeOf(device.type),
                                       static_cast<model::CaptureDevicePosition>(static_cast<int>(device.position)),
                                       device.resolutions),
            largestPhoto(device.photoResolutions) });
        if (device.isDefault) {
            result.defaultDeviceId = QByteArray::fromStdString(device.id);
        }
    }
    return result;
}

} // namespace project_settings
