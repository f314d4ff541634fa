#include "Drawing/DrawingStore.hpp"

#include <utility>

namespace drawing {

namespace {

using StackStep = std::optional<UndoableDrawingModel> (DrawingUndoStack::*)();

DrawingReducer steppingReducer(std::weak_ptr<DrawingUndoStack> weakStack, StackStep step)
{
    return [weakStack = std::move(weakStack), step](const DrawingModel& model) -> std::optional<DrawingState> {
        const auto stack = weakStack.lock();
        if (!stack || model.hasScratch()) {
            return std::nullopt;
        }
        auto undoable = ((*stack).*step)();
        if (!undoable) {
            return std::nullopt;
        }
        DrawingModel next = model;
        next.setUndoableModel(std::move(*undoable));
        return DrawingState { std::move(next), DrawingAction::undo };
    };
}

} // namespace

std::shared_ptr<DrawingUndoStack> makeDrawingUndoStack()
{
    return DrawingUndoStack::create(drawingUndoCapacity);
}

std::unique_ptr<DrawingStore> makeDrawingStore(const model::DrawingSequenceDocument& document,
    std::vector<platform::reactive::Observable<DrawingReducer>> mutations, std::shared_ptr<DrawingUndoStack> undoStack)
{
    return std::make_unique<DrawingStore>("DRAWING STORE", DrawingModel { document, {}, std::nullopt },
        DrawingAction::initState, std::move(mutations), std::move(undoStack));
}

DrawingReducer undoReducer(std::weak_ptr<DrawingUndoStack> undoStack)
{
    return steppingReducer(std::move(undoStack), &DrawingUndoStack::undo);
}

DrawingReducer redoReducer(std::weak_ptr<DrawingUndoStack> undoStack)
{
    return steppingReducer(std::move(undoStack), &DrawingUndoStack::redo);
}

DrawingReducer documentReducer(DocumentOperation operation, DrawingAction action)
{
    return [operation = std::move(operation), action](const DrawingModel& model) -> std::optional<DrawingState> {
        auto document = operation(model.document);
        if (!document) {
            return std::nullopt;
        }
        return DrawingState { DrawingModel { std::move(*document), {}, std::nullopt }, action };
    };
}

} // namespace drawing
