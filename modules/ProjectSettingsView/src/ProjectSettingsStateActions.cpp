#include <ProjectSettingsView/ProjectSettingsStateActions.hpp>

#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/DocumentEdits.hpp>

#include <algorithm>
#include <cmath>

namespace project_settings_view {

namespace {

using composer_view_model::ComposerStateMutation;
using model::CompositionDocument;
using project_settings::CaptureDevice;
using project_settings::CompositionDocumentSettings;
using project_settings::ProjectSettings;

ComposerState producedState(CompositionDocument document, ProjectSettingsChangeType type)
{
    return ComposerState { std::move(document), ComposerStateMutation::projectSettingsModified, std::any(type), {} };
}

ComposerStateAction action(std::function<std::optional<ComposerState>(const ComposerState&)> mutator)
{
    return ComposerStateAction { std::move(mutator) };
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The document with the given settings, on the canvas they give with that camera (none: the camera the settings
// choose). The canvas is worked out on the settings alone, so the document is copied once, by the rebuild.
CompositionDocument withSettings(const CompositionDocument& document, const ProjectSettings& settings,
    const CaptureDevice* camera, const CameraDevices& cameras)
{
    CompositionDocument changed
        = worker::settingCanvasFrame(document, project_settings::canvasRect(settings, camera, cameras));
    changed.aspectRatio = settings.aspectRatio();
    changed.cameraDevice = settings.cameraDevice();
    changed.cameraPosition = settings.cameraPosition();
    changed.captureType = settings.captureType();
    changed.orientation = settings.orientation();
    changed.outputResolution = settings.outputResolution();
    changed.videoCameraResolution = settings.videoCameraResolution();
    return changed;
}

// The project's settings as a value, to be edited before the document is.
ProjectSettings settingsOf(const CompositionDocument& document)
{
    return ProjectSettings(CompositionDocumentSettings(document));
}

// Stores the camera's kind and the side, then fits a fixed camera resolution and the canvas to that camera; none
// when nothing changes or the camera has none of the resolutions.
std::optional<ComposerState> changingCamera(const CompositionDocument& document, model::CameraDevice type,
    model::CameraPosition side, const CaptureDevice& camera, const CameraDevices& cameras)
{
    if (type == document.cameraDevice && side == document.cameraPosition) {
        return std::nullopt;
    }
    ProjectSettings settings = settingsOf(document);
    settings.setCameraDevice(type);
    settings.setCameraPosition(side);
    if (document.videoCameraResolution) {
        const auto resolved = project_settings::resolvedVideoCameraResolution(settings, &camera, cameras);
        if (!resolved) {
            return std::nullopt;
        }
        settings.setVideoCameraResolution(resolved);
    }
    return producedState(withSettings(document, settings, &camera, cameras), ProjectSettingsChangeType::cameraDevice);
}

// One of the settings that shape the canvas, changed on the camera the settings choose.
template <typename Value>
std::optional<ComposerState> changingCanvasSetting(const CompositionDocument& document,
    void (ProjectSettings::*set)(Value), Value value, ProjectSettingsChangeType type, const CameraDevices& cameras)
{
    ProjectSettings settings = settingsOf(document);
    (settings.*set)(value);
    return producedState(withSettings(document, settings, nullptr, cameras), type);
}

ComposerStateAction textStateAction(
    const std::optional<QString>& text, std::optional<QString> CompositionDocument::*field, ProjectSettingsChangeType type)
{
    return action([value = nonEmpty(text), field, type](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.*field == value) {
            return std::nullopt;
        }
        return producedState(worker::setting(state.document, field, value), type);
    });
}

template <typename Value> const Value* valueOf(const ProjectSettingsChange& change)
{
    return std::get_if<Value>(&change.value);
}

std::optional<ComposerState> applyingChange(
    const ComposerState& state, const ProjectSettingsChange& change, const CameraDevices& cameras)
{
    const CompositionDocument& document = state.document;
    switch (change.type) {
    case ProjectSettingsChangeType::aspectRatio: {
        const auto* option = valueOf<app_settings::AspectRatioOption>(change);
        if (option == nullptr || app_settings::aspectRatio(*option) == document.aspectRatio) {
            return std::nullopt;
        }
        return changingCanvasSetting(
            document, &ProjectSettings::setAspectRatio, app_settings::aspectRatio(*option), change.type, cameras);
    }
    case ProjectSettingsChangeType::cameraDevice: {
        const auto* camera = valueOf<CameraDevices::DevicePointer>(change);
        if (camera == nullptr || *camera == nullptr) {
            return std::nullopt;
        }
        return changingCamera(document, (*camera)->deviceType(), project_settings::cameraSide(**camera), **camera,
            cameras);
    }
    case ProjectSettingsChangeType::imageFileFormat: {
        const auto* settings = valueOf<image_settings_view::ImageSettings>(change);
        if (settings == nullptr
            || (document.imageFormat == settings->format && document.imageQuality == settings->quality)) {
            return std::nullopt;
        }
        CompositionDocument changed = document;
        changed.imageFormat = settings->format;
        changed.imageQuality = settings->quality;
        return producedState(std::move(changed), change.type);
    }
    case ProjectSettingsChangeType::outputResolution: {
        const auto* label = valueOf<app_settings::OutputResolutionLabel>(change);
        if (label == nullptr || label->outputResolution() == document.outputResolution) {
            return std::nullopt;
        }
        return changingCanvasSetting(
            document, &ProjectSettings::setOutputResolution, label->outputResolution(), change.type, cameras);
    }
    case ProjectSettingsChangeType::videoCameraResolution: {
        const auto* option = valueOf<app_settings::VideoCameraResolutionOption>(change);
        if (option == nullptr || app_settings::videoCameraResolution(*option) == document.videoCameraResolution) {
            return std::nullopt;
        }
        return changingCanvasSetting(document, &ProjectSettings::setVideoCameraResolution,
            app_settings::videoCameraResolution(*option), change.type, cameras);
    }
    case ProjectSettingsChangeType::videoFileFormat: {
        const auto* format = valueOf<model::VideoFileFormat>(change);
        if (format == nullptr || document.videoFileFormat == *format) {
            return std::nullopt;
        }
        return producedState(worker::setting(document, &CompositionDocument::videoFileFormat, *format), change.type);
    }
    case ProjectSettingsChangeType::captureType:
    case ProjectSettingsChangeType::filename:
    case ProjectSettingsChangeType::gifFrameRate:
    case ProjectSettingsChangeType::locked:
    case ProjectSettingsChangeType::orientation:
    case ProjectSettingsChangeType::tags:
    case ProjectSettingsChangeType::title:
        break;
    }
    return std::nullopt;
}

} // namespace

ComposerStateAction titleStateAction(const std::optional<QString>& text)
{
    return textStateAction(text, &CompositionDocument::title, ProjectSettingsChangeType::title);
}

ComposerStateAction tagsStateAction(const std::optional<QString>& text)
{
    return textStateAction(text, &CompositionDocument::tags, ProjectSettingsChangeType::tags);
}

ComposerStateAction lockedStateAction(bool isLocked)
{
    return action([isLocked](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.isLocked == isLocked) {
            return std::nullopt;
        }
        return producedState(
            worker::setting(state.document, &CompositionDocument::isLocked, isLocked), ProjectSettingsChangeType::locked);
    });
}

ComposerStateAction gifFrameRateBeganStateAction()
{
    return action([](const ComposerState& state) -> std::optional<ComposerState> {
        return producedState(state.document, ProjectSettingsChangeType::gifFrameRate);
    });
}

ComposerStateAction gifFrameRateStateAction(float sliderValue)
{
    return action([sliderValue](const ComposerState& state) -> std::optional<ComposerState> {
        const auto count = static_cast<std::int64_t>(model::allGifFrameRates.size());
        const double position = std::floor((1.0 - static_cast<double>(sliderValue)) * static_cast<double>(count));
        if (!std::isfinite(position) || position < 0) {
            return std::nullopt;
        }
        const auto rate = model::gifFrameRateFromIndex(std::min(count - 1, static_cast<std::int64_t>(position)));
        if (!rate) {
            return std::nullopt;
        }
        return producedState(worker::setting(state.document, &CompositionDocument::gifFrameRate, *rate),
            ProjectSettingsChangeType::gifFrameRate);
    });
}

ComposerStateAction cameraPositionStateAction(int segmentIndex, const CameraDevices& cameras)
{
    const auto side = model::cameraPositionFromIndex(segmentIndex);
    if (!side) {
        return composer_view_model::noChange();
    }
    return action([side = *side, &cameras](const ComposerState& state) -> std::optional<ComposerState> {
        const auto camera = cameras.captureDevice(state.document.cameraDevice, side);
        if (!camera) {
            return std::nullopt;
        }
        return changingCamera(state.document, camera->deviceType(), side, *camera, cameras);
    });
}

ComposerStateAction captureTypeStateAction(int segmentIndex, const CameraDevices& cameras)
{
    const auto captureType = model::captureTypeFromIndex(segmentIndex);
    if (!captureType) {
        return composer_view_model::noChange();
    }
    return action([captureType = *captureType, &cameras](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.captureType == captureType) {
            return std::nullopt;
        }
        return changingCanvasSetting(state.document, &ProjectSettings::setCaptureType, captureType,
            ProjectSettingsChangeType::captureType, cameras);
    });
}

ComposerStateAction orientationStateAction(int segmentIndex, const CameraDevices& cameras)
{
    const auto orientation = model::orientationFromIndex(segmentIndex);
    if (!orientation) {
        return composer_view_model::noChange();
    }
    return action([orientation = *orientation, &cameras](const ComposerState& state) -> std::optional<ComposerState> {
        if (state.document.orientation == orientation) {
            return std::nullopt;
        }
        return changingCanvasSetting(state.document, &ProjectSettings::setOrientation, orientation,
            ProjectSettingsChangeType::orientation, cameras);
    });
}

ComposerStateAction videoFileFormatStateAction(int segmentIndex)
{
    return action([segmentIndex](const ComposerState& state) -> std::optional<ComposerState> {
        const auto format = model::videoFileFormatFromIndex(segmentIndex);
        if (!format || state.document.videoFileFormat == *format) {
            return std::nullopt;
        }
        return producedState(worker::setting(state.document, &CompositionDocument::videoFileFormat, *format),
            ProjectSettingsChangeType::videoFileFormat);
    });
}

ComposerStateAction changeStateAction(const ProjectSettingsChange& change, const CameraDevices& cameras)
{
    return action([change, &cameras](const ComposerState& state) { return applyingChange(state, change, cameras); });
}

ComposerStateAction closingStateAction()
{
    return action([](const ComposerState& state) -> std::optional<ComposerState> {
        if (!state.scratchState.has_value()) {
            return std::nullopt;
        }
        return ComposerState { state.document, state.lastMutation, {}, {} };
    });
}

} // namespace project_settings_view
