#pragma once

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Model/CaptureSettings.hpp>
#include <ProjectSettings/CameraDevices.hpp>

namespace composer_view {

// What the upper toolbar's capture-type choice does: the document takes the type and the canvas its settings
// give without a camera. Nothing before the editor is ready (the first state) or when the type is the same.
[[nodiscard]] composer_view_model::ComposerStateAction captureTypeAction(model::CaptureType captureType);

// The camera toggle: the other side's camera of the document's kind, its resolution fitted when the document
// fixes one, and the canvas it gives. Nothing without such a camera or a resolution it has.
[[nodiscard]] composer_view_model::ComposerStateAction cameraToggleAction(
    const project_settings::CameraDevices& cameras = project_settings::CameraDevices::shared());

// Reset view: the canvas back to the centre at scale 1; nothing when it is there already.
[[nodiscard]] composer_view_model::ComposerStateAction resetViewAction();

} // namespace composer_view
