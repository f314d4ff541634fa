#pragma once

#include <ProjectSettings/CameraDevices.hpp>
#include <ProjectSettings/ProjectSettings.hpp>

#include <Common/GeometryIntSize.hpp>

#include <QRectF>

#include <cstdint>
#include <optional>

// Everything derived from a project's settings: the canvas of a new composition, the camera resolution actually
// used, and the pixel sizes of videos, stills and GIFs. `camera` arguments are optional (null: the camera that
// the settings choose); `cameras` is where cameras and their photo sizes are looked up.
namespace project_settings {

// Width / height of what the camera delivers: its photo shape for stills (4/3 when unknown), the resolved
// camera resolution's frame for video and GIF (16/9 without a camera).
[[nodiscard]] double cameraAspectRatio(const ProjectSettingsProvider& settings, const CaptureDevice* camera,
    const CameraDevices& cameras = CameraDevices::shared());
// The set aspect ratio, or the camera's; inverted for portrait.
[[nodiscard]] double effectiveAspectRatio(const ProjectSettingsProvider& settings, const CaptureDevice* camera,
    const CameraDevices& cameras = CameraDevices::shared());
// Centred on the origin, the longer side 1024 points, the shorter one rounded up.
[[nodiscard]] QRectF canvasRect(const ProjectSettingsProvider& settings, const CaptureDevice* camera,
    const CameraDevices& cameras = CameraDevices::shared());
// The chosen camera resolution (or the one of the output resolution) when the camera has it, else the highest
// it has; none without a camera or when it has none of the four.
[[nodiscard]] std::optional<model::VideoCameraResolution> resolvedVideoCameraResolution(
    const ProjectSettingsProvider& settings, const CaptureDevice* camera,
    const CameraDevices& cameras = CameraDevices::shared());
// The capture session preset that delivers frames of that camera resolution.
[[nodiscard]] model::VideoPreset videoPreset(model::VideoCameraResolution resolution);
// Pixel size of a video made from the project.
[[nodiscard]] common::IntSize videoOutputSize(
    const ProjectSettingsProvider& settings, const CameraDevices& cameras = CameraDevices::shared());
// Pixel size of a still; with `useCameraFormats` the height is the largest known photo height (2448 when none is
// known) instead of `height`.
[[nodiscard]] common::IntSize outputPixelSize(const ProjectSettingsProvider& settings, std::int64_t height,
    bool useCameraFormats, const CameraDevices& cameras = CameraDevices::shared());
// Pixel size of a GIF, the longer side fixed by the output resolution and placed by the orientation. Without an
// aspect ratio only a project document has one: the ratio nearest to its canvas.
[[nodiscard]] std::optional<common::IntSize> outputSize(const ProjectSettingsProvider& settings);

} // namespace project_settings
