#include <ComposerView/EditorToolbarActions.hpp>

#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/DocumentEdits.hpp>

namespace composer_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;

ComposerState reporting(model::CompositionDocument document, ComposerStateMutation mutation)
{
    return ComposerState { std::move(document), mutation, {}, {} };
}

} // namespace

ComposerStateAction captureTypeAction(model::CaptureType captureType)
{
    return { [captureType](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.lastMutation == ComposerStateMutation::stateInitialized
            || state.document.captureType == captureType) {
            return std::nullopt;
        }
        model::CompositionDocument changed = state.document;
        changed.captureType = captureType;
        const QRectF canvas
            = project_settings::canvasRect(project_settings::CompositionDocumentSettings(changed), nullptr);
        return reporting(worker::settingCanvasFrame(changed, canvas), ComposerStateMutation::captureTypeModified);
    } };
}

ComposerStateAction cameraToggleAction(const project_settings::CameraDevices& cameras)
{
    return { [&cameras](const ComposerState& state) -> std::optional<ComposerState> {
        const model::CompositionDocument& document = state.document;
        const model::CameraPosition position = document.cameraPosition == model::CameraPosition::front
            ? model::CameraPosition::back
            : model::CameraPosition::front;
        const auto device = cameras.captureDevice(document.cameraDevice, position);
        if (!device) {
            return std::nullopt;
        }
        model::CompositionDocument changed = document;
        changed.cameraDevice = device->deviceType();
        changed.cameraPosition = position;
        if (document.videoCameraResolution) {
            const auto resolved = project_settings::resolvedVideoCameraResolution(
                project_settings::CompositionDocumentSettings(changed), device.get(), cameras);
            if (!resolved) {
                return std::nullopt;
            }
            changed.videoCameraResolution = resolved;
        }
        const QRectF canvas = project_settings::canvasRect(
            project_settings::CompositionDocumentSettings(changed), device.get(), cameras);
        return reporting(worker::settingCanvasFrame(changed, canvas), ComposerStateMutation::cameraPositionModified);
    } };
}

ComposerStateAction resetViewAction()
{
    return { [](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.viewCenter == QPointF(0, 0) && state.document.viewScale == 1) {
            return std::nullopt;
        }
        model::CompositionDocument changed = state.document;
        changed.viewCenter = QPointF(0, 0);
        changed.viewScale = 1;
        return reporting(std::move(changed), ComposerStateMutation::viewCenterScale);
    } };
}

} // namespace composer_view
