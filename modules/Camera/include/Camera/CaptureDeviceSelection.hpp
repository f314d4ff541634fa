#pragma once

#include <Model/CaptureSettings.hpp>

#include <platform/media/CaptureSource.hpp>

#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

namespace camera {

using CaptureDevice = platform::media::CaptureDeviceInfo;

[[nodiscard]] model::CaptureDevicePosition capturePosition(platform::media::CaptureDevicePosition position);
[[nodiscard]] model::CameraDevice cameraDevice(platform::media::CaptureDeviceType type);

// Front cameras first; cameras of one side ordered wide-angle, telephoto, ultra-wide (stable otherwise).
[[nodiscard]] std::vector<CaptureDevice> orderedCaptureDevices(std::vector<CaptureDevice> devices);

// The device of that kind at that position; else the first device at that position; else the first device;
// none without devices.
[[nodiscard]] std::optional<CaptureDevice> selectCaptureDevice(
    const std::vector<CaptureDevice>& devices, model::CameraDevice kind, model::CameraPosition position);

// The size in points of a camera layer for a capture size: (720, h·720/w) when h < w, else (w·720/h, 720);
// (0, 0) while either side is unknown (0 or less).
[[nodiscard]] QSizeF cameraElementSize(QSize captureSize);

// Frames per second of the sample times at or after `since`: (count − 1) / (last − first); 0 with fewer than two.
[[nodiscard]] double measuredFrameRate(const std::vector<double>& sampleTimes, double since);

} // namespace camera
