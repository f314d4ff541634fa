#pragma once

#include "Drawing/DrawingModel.hpp"

#include <Common/ReactiveStore.hpp>
#include <Common/UndoStack.hpp>

#include <platform/reactive/Observable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The drawing editor's store and the reducers every producer of changes shares.
namespace drawing {

using DrawingStore = common::ReactiveStore<DrawingModel, DrawingAction>;
using DrawingState = DrawingStore::State;
// The next model and the action naming the change, or nothing for no change.
using DrawingReducer = DrawingStore::Mutation;
using DrawingUndoStack = DrawingStore::Stack;

inline constexpr std::int64_t drawingUndoCapacity = 100;

[[nodiscard]] std::shared_ptr<DrawingUndoStack> makeDrawingUndoStack();

// "DRAWING STORE" over the document with no scratch or tool state, starting with `initState`.
[[nodiscard]] std::unique_ptr<DrawingStore> makeDrawingStore(const model::DrawingSequenceDocument& document,
    std::vector<platform::reactive::Observable<DrawingReducer>> mutations, std::shared_ptr<DrawingUndoStack> undoStack);

// Undo and redo as reducers. They step the stack only when they apply: during a gesture (scratch state present)
// they change nothing and leave the stack where it is, since the gesture's end would write its own document over
// the restored one.
[[nodiscard]] DrawingReducer undoReducer(std::weak_ptr<DrawingUndoStack> undoStack);
[[nodiscard]] DrawingReducer redoReducer(std::weak_ptr<DrawingUndoStack> undoStack);

using DocumentOperation
    = std::function<std::optional<model::DrawingSequenceDocument>(const model::DrawingSequenceDocument&)>;

// A document operation as a reducer: nothing when the operation gives nothing, otherwise the new document with
// no scratch and no tool state, reported as `action`.
[[nodiscard]] DrawingReducer documentReducer(DocumentOperation operation, DrawingAction action);

} // namespace drawing
