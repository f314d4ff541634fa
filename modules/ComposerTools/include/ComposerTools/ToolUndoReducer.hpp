#pragma once

#include <ComposerTools/ComposedElementToolType.hpp>

#include <Common/ReactiveStore.hpp>
#include <Common/UndoStack.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace composer_tools {

// Undo or redo on a tool's own stack: the stack's state replaces the model's undoable part, the scratch is
// cleared and `undoAction` reported; nothing when the stack cannot step that way.
template <class Model, class Action>
std::function<std::optional<common::StoreState<Model, Action>>(const Model&)> toolUndoReducer(
    std::shared_ptr<common::UndoStack<typename Model::UndoableModel>> undoStack,
    ComposedElementToolUndoOperation operation, Action undoAction)
{
    return [undoStack = std::move(undoStack), operation, undoAction](
               const Model& model) -> std::optional<common::StoreState<Model, Action>> {
        const auto state = operation == ComposedElementToolUndoOperation::undo ? undoStack->undo() : undoStack->redo();
        if (!state) {
            return std::nullopt;
        }
        Model next = model;
        next.setUndoableModel(*state);
        next.scratch.reset();
        return common::StoreState<Model, Action> { std::move(next), undoAction };
    };
}

} // namespace composer_tools
