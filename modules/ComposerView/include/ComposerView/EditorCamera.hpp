#pragma once

#include <Camera/Camera.hpp>
#include <Model/CompositionDocument.hpp>

#include <optional>

namespace composer_view {

// What the shared camera must do for an editor's project.
struct EditorCameraPlan {
    // The project holds a camera layer, at the top or in a nested composition.
    bool hasCamera = false;
    // The canvas shows the front camera mirrored.
    bool isMirrored = false;
    // The camera to run; none without a camera layer or when the machine has none that fits.
    camera::CaptureDevicePointer device;
    // The session is built again only for another device or another preset.
    bool needsConfiguration = false;
    // The preset the camera must prefer from now on, when it differs from the one it has.
    std::optional<model::VideoPreset> preset;
};

[[nodiscard]] EditorCameraPlan editorCameraPlan(const model::CompositionDocument& document, const camera::Camera& camera);

} // namespace composer_view
