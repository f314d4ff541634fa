#include "Drawing/DrawingTool.hpp"

#include <algorithm>

namespace drawing {

const DrawingScratchState* gestureScratch(const DrawingModel& model)
{
    const auto* held = std::any_cast<std::shared_ptr<const DrawingScratchState>>(&model.scratchState);
    return held ? held->get() : nullptr;
}

DrawingState publishingGesture(model::DrawingSequenceDocument document, std::any scratch, DrawingAction action)
{
    return DrawingState { DrawingModel { std::move(document), std::move(scratch), std::nullopt }, action };
}

DrawingReducer noChangeReducer()
{
    return [](const DrawingModel&) { return std::optional<DrawingState>(); };
}

DrawingReducer endGestureReducer()
{
    return [](const DrawingModel& model) -> std::optional<DrawingState> {
        const auto* scratch = gestureScratch(model);
        if (!scratch) {
            return std::nullopt;
        }
        return DrawingState { DrawingModel { model.document, {}, std::nullopt }, scratch->action() };
    };
}

DrawingReducer cancelGestureReducer()
{
    return [](const DrawingModel& model) -> std::optional<DrawingState> {
        const auto* scratch = gestureScratch(model);
        if (!scratch) {
            return std::nullopt;
        }
        return DrawingState {
            DrawingModel { scratch->originalDrawingSequenceDocument(), {}, std::nullopt },
            scratch->action(),
        };
    };
}

const std::array<model::DrawingToolType, 9>& toolBarToolTypes()
{
    using T = model::DrawingToolType;
    static const std::array<T, 9> types {
        T::brush,
        T::rectangle,
        T::ellipse,
        T::polygon,
        T::flower,
        T::fill,
        T::eraser,
        T::transform,
        T::modify,
    };
    return types;
}

std::optional<std::size_t> toolBarPosition(model::DrawingToolType type)
{
    const auto& types = toolBarToolTypes();
    const auto found = std::find(types.begin(), types.end(), type);
    if (found == types.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - types.begin());
}

EnabledRecognizers enabledRecognizers(const Tool& tool)
{
    return {
        static_cast<bool>(tool.handleStrokeGesture()),
        static_cast<bool>(tool.handleSingleTapGesture()),
        static_cast<bool>(tool.handleLongPressGesture()),
    };
}

bool choosesActiveTool(
    DrawingAction action, const model::DrawingSequenceDocument& document, model::DrawingToolType activeToolType)
{
    switch (action.value()) {
    case DrawingAction::initState:
    case DrawingAction::selectedToolModified:
    case DrawingAction::fillColorPicked:
        return true;
    case DrawingAction::undo:
        return document.selectedTool != activeToolType;
    default:
        return false;
    }
}

} // namespace drawing
