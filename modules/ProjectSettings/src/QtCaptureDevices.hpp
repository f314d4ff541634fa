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

// The video inputs that Qt Multimedia reports now.
[[nodiscard]] DiscoveredCaptureDevices discoverCaptureDevices();

} // namespace project_settings
