#pragma once

#include <ProjectSettingsView/ProjectSettingsChange.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>
#include <ProjectSettings/CameraDevices.hpp>

#include <QString>

#include <optional>

// Every edit of the project settings screen as an editor state action. Each produced state carries the edited
// document, the mutation projectSettingsModified and the ProjectSettingsChangeType of the edit as its scratch
// state; an edit that changes nothing produces no state. Settings that shape the canvas rebuild the composition
// on the new canvas frame. `cameras` must outlive the actions.
namespace project_settings_view {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using project_settings::CameraDevices;

// An empty text is no title (no tags).
[[nodiscard]] ComposerStateAction titleStateAction(const std::optional<QString>& text);
[[nodiscard]] ComposerStateAction tagsStateAction(const std::optional<QString>& text);
[[nodiscard]] ComposerStateAction lockedStateAction(bool isLocked);
// The unchanged document marked as a GIF frame rate change, at the start of a slider drag.
[[nodiscard]] ComposerStateAction gifFrameRateBeganStateAction();
// Fastest at 1, slowest at 0.
[[nodiscard]] ComposerStateAction gifFrameRateStateAction(float sliderValue);
// Segments: front, back. The camera of the document's kind on that side, else another there, else any.
[[nodiscard]] ComposerStateAction cameraPositionStateAction(
    int segmentIndex, const CameraDevices& cameras = CameraDevices::shared());
// Segments: video, image, GIF. Needs no camera.
[[nodiscard]] ComposerStateAction captureTypeStateAction(
    int segmentIndex, const CameraDevices& cameras = CameraDevices::shared());
// Segments: landscape, portrait.
[[nodiscard]] ComposerStateAction orientationStateAction(
    int segmentIndex, const CameraDevices& cameras = CameraDevices::shared());
// Segments: the video file formats in order; stored also when the document has none.
[[nodiscard]] ComposerStateAction videoFileFormatStateAction(int segmentIndex);
// A choice of an option list or of the image panel.
[[nodiscard]] ComposerStateAction changeStateAction(
    const ProjectSettingsChange& change, const CameraDevices& cameras = CameraDevices::shared());
// The same document and mutation without the change case, when the screen goes away; none when there is none.
[[nodiscard]] ComposerStateAction closingStateAction();

} // namespace project_settings_view
