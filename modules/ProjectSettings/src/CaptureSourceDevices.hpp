#pragma once

#include <ProjectSettings/CameraDevices.hpp>

#include <optional>
#include <vector>

namespace project_settings {

struct DiscoveredCaptureDevice {
    CaptureDevice device;
    std::optional<PhotoDimensions> largestPhoto;
};

struct DiscoveredCaptureDevices {
    std::vector<DiscoveredCaptureDevice> devices;
    std::optional<QByteArray> defaultDeviceId;
};

// The cameras a capture source reports now: front cameras first, cameras of one side ordered wide-angle,
// telephoto, ultra-wide.
[[nodiscard]] DiscoveredCaptureDevices discoverCaptureDevices(const platform::media::CaptureSource& source);

} // namespace project_settings
