#pragma once

#include <Model/Color.hpp>
#include <Model/DrawingSequenceDocument.hpp>

#include <platform/geometry/Path.hpp>

#include <QTransform>

#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

namespace drawing {

// The shape a shape tool placed last, kept so that a later gesture on it transforms it instead of placing another.
struct ShapeToolState {
    // The shape in its unit frame.
    platform::geometry::Path unitShape;
    QTransform unitToCanvasTransform;
    model::Color color;

    friend bool operator==(const ShapeToolState&, const ShapeToolState&) = default;
};

// State of the active tool that outlives a gesture and that undo restores.
using DrawingToolState = std::variant<ShapeToolState>;

// Marks, as the scratch state, a drag in the colour chooser.
struct ColorPickerScratchState { };

// The scratch state of the animation settings while a changed setting is not closed off yet.
enum class DrawingSettingsChangeType { framesPerSecond, ghostFrames };

// What undo and redo put back: never the scratch state.
struct UndoableDrawingModel {
    model::DrawingSequenceDocument document;
    std::optional<DrawingToolState> toolState;

    friend bool operator==(const UndoableDrawingModel&, const UndoableDrawingModel&) = default;
};

// The drawing editor's state: the document, the gesture in progress (any tool's own scratch type, empty when
// none) and the active tool's lasting state.
struct DrawingModel {
    using UndoableModel = UndoableDrawingModel;

    model::DrawingSequenceDocument document;
    std::any scratchState;
    std::optional<DrawingToolState> toolState;

    [[nodiscard]] bool hasScratch() const { return scratchState.has_value(); }
    [[nodiscard]] UndoableDrawingModel undoableModel() const { return { document, toolState }; }
    // The scratch state stays as it is.
    void setUndoableModel(UndoableDrawingModel undoable)
    {
        document = std::move(undoable.document);
        toolState = std::move(undoable.toolState);
    }
};

// Tags every published state with the kind of change it carries; equal by case alone.
class DrawingAction {
public:
    enum Case {
        initState,
        undo,
        brushSizeModified,
        drawingAdded,
        drawingArranged,
        drawingDeleted,
        drawingSelected,
        drawingSettingsModified,
        elementAddedOrRemoved,
        elementSelectionModified,
        eraserSizeModified,
        fillColorModified,
        fillColorPicked,
        isPressureEnabledModified,
        nodeSelectionModified,
        selectedElementsArranged,
        selectedElementsModified,
        selectedToolModified,
        toolParameterModified,
        viewCenterScale,
    };
    static constexpr int caseCount = viewCenterScale + 1;

    constexpr DrawingAction(Case value)
        : value_(value)
    {
    }

    [[nodiscard]] constexpr Case value() const { return value_; }
    // The states that undo and redo publish; the store never records them.
    [[nodiscard]] constexpr bool isUndo() const { return value_ == undo; }

    friend constexpr bool operator==(DrawingAction, DrawingAction) = default;

private:
    Case value_;
};

} // namespace drawing

template <> struct std::hash<drawing::DrawingAction> {
    std::size_t operator()(drawing::DrawingAction action) const noexcept
    {
        return std::hash<int>()(static_cast<int>(action.value()));
    }
};
