#pragma once

#include <cstdint>
#include <optional>

namespace project_settings_view {

// Which project setting the project settings panel changed; an editor state of kind projectSettingsModified
// carries it as its scratch state. There is no camera-position case: that change is a cameraDevice change.
enum class ProjectSettingsChangeType : std::int64_t {
    aspectRatio = 0,
    cameraDevice = 1,
    captureType = 2,
    filename = 3,
    gifFrameRate = 4,
    imageFileFormat = 5,
    locked = 6,
    orientation = 7,
    outputResolution = 8,
    tags = 9,
    title = 10,
    videoCameraResolution = 11,
    videoFileFormat = 12,
};

[[nodiscard]] constexpr std::int64_t index(ProjectSettingsChangeType type)
{
    return static_cast<std::int64_t>(type);
}

[[nodiscard]] constexpr std::optional<ProjectSettingsChangeType> projectSettingsChangeTypeFromIndex(std::int64_t index)
{
    if (index < 0 || index > 12) {
        return std::nullopt;
    }
    return static_cast<ProjectSettingsChangeType>(index);
}

} // namespace project_settings_view
