#pragma once

#include <concepts>

namespace common {

// A model kept by a ReactiveStore: its undoable part is what undo and redo restore, and a model that carries
// transient scratch state is never recorded for undo.
template <class M>
concept ReactiveModel = std::copyable<M> && requires(M model, const M& constModel)
{
    typename M::UndoableModel;
    requires std::equality_comparable<typename M::UndoableModel>;
    requires std::copyable<typename M::UndoableModel>;
    {
        constModel.hasScratch()
        } -> std::convertible_to<bool>;
    {
        constModel.undoableModel()
        } -> std::convertible_to<typename M::UndoableModel>;
    model.setUndoableModel(std::declval<typename M::UndoableModel>());
};

// An action of a ReactiveStore. The undo action puts back a state taken from an undo stack; states it produces
// are never recorded again.
template <class A>
concept UndoableAction = std::copyable<A> && requires(const A& action)
{
    {
        action.isUndo()
        } -> std::convertible_to<bool>;
};

} // namespace common
