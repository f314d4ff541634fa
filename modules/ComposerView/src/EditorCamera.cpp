#include <ComposerView/EditorCamera.hpp>

#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/FrameRenderer.hpp>

namespace composer_view {

EditorCameraPlan editorCameraPlan(const model::CompositionDocument& document, const camera::Camera& camera)
{
    EditorCameraPlan plan;
    plan.hasCamera = worker::containsCameraElement(document.composition);
    plan.isMirrored = plan.hasCamera && document.cameraPosition == model::CameraPosition::front;
    if (!plan.hasCamera) {
        return plan;
    }
    plan.device = camera.captureDevice(document.cameraDevice, document.cameraPosition);
    if (!plan.device) {
        return plan;
    }
    const auto& active = camera.activeCaptureDevice();
    plan.needsConfiguration = !active || active->id() != plan.device->id();
    const auto resolution = project_settings::resolvedVideoCameraResolution(
        project_settings::CompositionDocumentSettings(document), plan.device.get());
    if (resolution) {
        const model::VideoPreset preset = project_settings::videoPreset(*resolution);
        if (camera.preferredVideoPreset != preset) {
            plan.preset = preset;
            plan.needsConfiguration = true;
        }
    }
    return plan;
}

} // namespace composer_view
