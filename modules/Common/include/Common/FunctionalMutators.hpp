#pragma once

#include <Common/FunctionalKeyPaths.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace common {

// A mutator reduces an action into a state: the new state, or nothing when the action does not apply.
template <class State, class Action> using Mutator = std::function<std::optional<State>(const State&, const Action&)>;

// Applies each mutator in order to the running state; a mutator that returns nothing leaves the running
// state as it was. Always returns a state (the input itself for an empty list).
template <class State, class Action>
Mutator<State, Action> combineMutators(std::vector<Mutator<State, Action>> mutators)
{
    return [mutators = std::move(mutators)](const State& state, const Action& action) -> std::optional<State> {
        State running = state;
        for (const Mutator<State, Action>& mutator : mutators) {
            if (std::optional<State> next = mutator(running, action)) {
                running = std::move(*next);
            }
        }
        return running;
    };
}

// Lifts a mutator of a sub-state and sub-action to the whole state and action. `statePath` is a writable
// key path from the state to the sub-state; `actionPath` a key path from the action to an optional
// sub-action. Returns nothing when the action holds no sub-action or the sub-mutator returns nothing.
template <class SubMutator, class StatePath, class ActionPath>
auto pullbackMutator(SubMutator subMutator, StatePath statePath, ActionPath actionPath)
{
    using StateKeyPath = detail::KeyPathOf<StatePath>;
    using ActionKeyPath = detail::KeyPathOf<ActionPath>;
    static_assert(WritableKeyPath<StateKeyPath>, "the state key path must be writable");
    using State = typename StateKeyPath::RootType;
    using Action = typename ActionKeyPath::RootType;

    return Mutator<State, Action>(
        [subMutator = std::move(subMutator), statePath = detail::asKeyPath(std::move(statePath)),
            actionPath = detail::asKeyPath(std::move(actionPath))](
            const State& state, const Action& action) -> std::optional<State> {
            const auto subAction = actionPath.get(action);
            if (!subAction) {
                return std::nullopt;
            }
            auto subState = std::invoke(subMutator, statePath.get(state), *subAction);
            if (!subState) {
                return std::nullopt;
            }
            State whole = state;
            statePath.set(whole, std::move(*subState));
            return whole;
        });
}

} // namespace common
