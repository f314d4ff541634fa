#include <ComposerViewModel/ComposerStateMutation.hpp>

#include <array>
#include <string_view>

namespace composer_view_model {

namespace {
constexpr std::array<std::string_view, 24> names { "stateInitialized", "editorReady", "pulse", "undo", "provisional",
    "addAsset", "cameraPositionModified", "captureTypeModified", "composedElementIsPersonSegmentationEnabled",
    "composedElementMoved", "composedElementOpEnded", "composedElementPropertyModified", "composedElementSelected",
    "composedElementSplit", "composedElementTrimmed", "deleteSelectedElement", "elementEdited",
    "projectSettingsModified", "renderingModel", "renderingModelEnded", "setPlayheadTick", "timelineScrolled",
    "timelineScrollingEnded", "viewCenterScaleModified" };
} // namespace

std::string description(ComposerStateMutation mutation)
{
    return "CM_" + std::string(names.at(static_cast<std::size_t>(rawValue(mutation))));
}

} // namespace composer_view_model
