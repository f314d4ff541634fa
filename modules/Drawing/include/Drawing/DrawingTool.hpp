#pragma once

#include "Drawing/DrawingStore.hpp"

#include <Common/CanvasTransformProvider.hpp>
#include <Common/StrokeGestureRecognizer.hpp>

#include <platform/ui/LongPressGestureRecognizer.hpp>
#include <platform/ui/TapGestureRecognizer.hpp>

#include <Model/ToolType.hpp>

#include <QPainter>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The contract between the drawing canvas, its tools and the store: a recognizer event goes to the active
// tool's handler, which answers with a reducer; a gesture keeps its working state in the model's scratch state
// from its began reducer to its ended or cancelled one.
namespace drawing {

// The working state of one gesture of one tool, kept in `DrawingModel::scratchState` (see `makeScratch`).
class DrawingScratchState {
public:
    virtual ~DrawingScratchState() = default;

    // Published with every state the gesture produces, its last included.
    [[nodiscard]] virtual DrawingAction action() const = 0;
    // The document as the gesture has made it so far.
    [[nodiscard]] virtual const model::DrawingSequenceDocument& drawingSequenceDocument() const = 0;
    // The document when the gesture began.
    [[nodiscard]] virtual const model::DrawingSequenceDocument& originalDrawingSequenceDocument() const = 0;
};

// A gesture's state as the model holds it: shared and never changed, so model copies stay cheap.
template <typename State> [[nodiscard]] std::any makeScratch(State state)
{
    return std::any(std::shared_ptr<const DrawingScratchState>(std::make_shared<const State>(std::move(state))));
}
// The model's scratch state when a gesture of some tool holds it; null otherwise (no scratch, or another kind).
[[nodiscard]] const DrawingScratchState* gestureScratch(const DrawingModel& model);
template <typename State> [[nodiscard]] const State* scratchAs(const DrawingModel& model)
{
    return dynamic_cast<const State*>(gestureScratch(model));
}

// The document with the scratch state (none when empty) and no tool state, published as `action`.
[[nodiscard]] DrawingState publishingGesture(
    model::DrawingSequenceDocument document, std::any scratch, DrawingAction action);
// A gesture's state as the scratch state, with the state's own document and action and no tool state.
template <typename State> [[nodiscard]] DrawingState publishingScratch(State state)
{
    auto document = state.drawingSequenceDocument();
    const auto action = state.action();
    return publishingGesture(std::move(document), makeScratch(std::move(state)), action);
}

// Always nothing.
[[nodiscard]] DrawingReducer noChangeReducer();
// Keeps the document and drops the scratch and tool state, with the gesture's action; nothing without a gesture.
[[nodiscard]] DrawingReducer endGestureReducer();
// Restores the document of the gesture's start and drops the scratch and tool state, with the gesture's action;
// nothing without a gesture.
[[nodiscard]] DrawingReducer cancelGestureReducer();

using LongPressHandler = std::function<DrawingReducer(
    const platform::ui::LongPressGestureRecognizer&, const common::CanvasTransformProvider&)>;
using TapHandler
    = std::function<DrawingReducer(const platform::ui::TapGestureRecognizer&, const common::CanvasTransformProvider&)>;
using StrokeHandler
    = std::function<DrawingReducer(const common::StrokeGestureRecognizer&, const common::CanvasTransformProvider&)>;

// The handlers a tool offers; an empty function means the tool does not take that gesture.
class DrawingGestureHandler {
public:
    virtual ~DrawingGestureHandler() = default;

    [[nodiscard]] virtual LongPressHandler handleLongPressGesture() const { return {}; }
    [[nodiscard]] virtual TapHandler handleSingleTapGesture() const { return {}; }
    [[nodiscard]] virtual StrokeHandler handleStrokeGesture() const { return {}; }
};

// A drawing tool: no state of its own; what a gesture needs lives in the model.
class Tool : public DrawingGestureHandler {
public:
    [[nodiscard]] virtual model::DrawingToolType toolType() const = 0;
    // The tool's live overlay, in view coordinates.
    virtual void draw(
        QPainter& painter, const DrawingModel& model, const common::CanvasTransformProvider& provider) const = 0;
};

// The tools of the tool bar, in its order; the canvas keeps its tools in the same order.
[[nodiscard]] const std::array<model::DrawingToolType, 9>& toolBarToolTypes();
// The position of a tool type in the tool bar; nothing for the picker, which has no tool of its own.
[[nodiscard]] std::optional<std::size_t> toolBarPosition(model::DrawingToolType type);

// The canvas's recognizers besides pan-zoom that the active tool's handlers switch on.
struct EnabledRecognizers {
    bool stroke = false;
    bool singleTap = false;
    bool longPress = false;

    friend bool operator==(const EnabledRecognizers&, const EnabledRecognizers&) = default;
};
[[nodiscard]] EnabledRecognizers enabledRecognizers(const Tool& tool);

// Whether a published state makes the canvas choose its active tool again from the document's selected tool.
[[nodiscard]] bool choosesActiveTool(
    DrawingAction action, const model::DrawingSequenceDocument& document, model::DrawingToolType activeToolType);

} // namespace drawing
