#pragma once

#include <ComposerViewModel/State.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace composer_view_model {

// The editor's kinds of change, in their stored order.
enum class ComposerStateMutation : std::int64_t {
    stateInitialized = 0,
    editorReady = 1,
    pulse = 2,
    undo = 3,
    provisional = 4,
    addAsset = 5,
    cameraPositionModified = 6,
    captureTypeModified = 7,
    composedElementIsPersonSegmentationEnabled = 8,
    composedElementMoved = 9,
    composedElementOpEnded = 10,
    composedElementPropertyModified = 11,
    composedElementSelected = 12,
    composedElementSplit = 13,
    composedElementTrimmed = 14,
    deleteSelectedElement = 15,
    elementEdited = 16,
    projectSettingsModified = 17,
    renderingModel = 18,
    renderingModelEnded = 19,
    setPlayheadTick = 20,
    timelineScrolled = 21,
    timelineScrollingEnded = 22,
    viewCenterScale = 23,
};

[[nodiscard]] constexpr std::int64_t rawValue(ComposerStateMutation mutation)
{
    return static_cast<std::int64_t>(mutation);
}

[[nodiscard]] constexpr std::optional<ComposerStateMutation> composerStateMutationFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 23) {
        return std::nullopt;
    }
    return static_cast<ComposerStateMutation>(raw);
}

// "CM_" and the case's name ("viewCenterScaleModified" for viewCenterScale).
[[nodiscard]] std::string description(ComposerStateMutation mutation);

template <> struct MutationTraits<ComposerStateMutation> {
    static constexpr ComposerStateMutation pulse = ComposerStateMutation::pulse;
    static constexpr ComposerStateMutation undo = ComposerStateMutation::undo;
    static constexpr ComposerStateMutation provisional = ComposerStateMutation::provisional;
    static constexpr ComposerStateMutation viewCenterScale = ComposerStateMutation::viewCenterScale;
};

} // namespace composer_view_model
