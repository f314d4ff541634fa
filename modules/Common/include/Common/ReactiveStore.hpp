#pragma once

#include <Common/ReactiveModel.hpp>
#include <Common/UndoStack.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace common {

// One published state of a store: the model and the action that produced it.
template <class Model, class Action> struct StoreState {
    Model model;
    Action action;
};

// Owns an editor's model: applies the mutations of all its mutation streams one after the other, publishes each
// resulting (model, action) pair and records the undoable part of each in the undo stack, if it has one. The
// pipeline is connected before the constructor returns and lives as long as the store.
template <ReactiveModel Model, UndoableAction Action> class ReactiveStore {
public:
    using State = StoreState<Model, Action>;
    // Returns the new model and the action describing the change, or nothing when nothing changes.
    using Mutation = std::function<std::optional<State>(const Model&)>;
    using Stack = UndoStack<typename Model::UndoableModel>;

    ReactiveStore(std::string label, const Model& model, const Action& action,
        std::vector<platform::reactive::Observable<Mutation>> mutate, std::shared_ptr<Stack> undoStack = nullptr)
        : label_(std::move(label))
        , mutationWrapper_(std::make_shared<MutationWrapper>(MutationWrapper { model, action }))
        , stateObservable_(
              makePipeline(State { model, action }, std::move(mutate), mutationWrapper_, std::move(undoStack)))
    {
        stateObservable_.connect().disposed(disposeBag_);
    }

    ReactiveStore(const ReactiveStore&) = delete;
    ReactiveStore& operator=(const ReactiveStore&) = delete;

    const std::string& label() const { return label_; }
    // Already connected: a subscriber first receives the latest state, then every later one.
    const platform::reactive::ConnectableObservable<State>& stateObservable() const { return stateObservable_; }
    Model model() const { return mutationWrapper_->model; }
    Action action() const { return mutationWrapper_->action; }

private:
    // The latest model and action; the pipeline refers to it weakly.
    struct MutationWrapper {
        Model model;
        Action action;
    };

    struct RunningState {
        State mutation;
        bool didChange = false;
    };

    static platform::reactive::ConnectableObservable<State> makePipeline(State initial,
        std::vector<platform::reactive::Observable<Mutation>> streams, const std::shared_ptr<MutationWrapper>& wrapper,
        std::shared_ptr<Stack> undoStack)
    {
        using platform::reactive::Observable;
        // Subscribed last, so the initial state follows anything the other streams emit at once.
        streams.push_back(Observable<Mutation>::just([initial](const Model&) { return std::optional(initial); }));
        return Observable<Mutation>::merge(std::move(streams))
            .scan(RunningState { initial, false },
                [](const RunningState& running, const Mutation& mutation) {
                    if (auto next = mutation(running.mutation.model)) {
                        return RunningState { std::move(*next), true };
                    }
                    return RunningState { running.mutation, false };
                })
            .filter([](const RunningState& running) { return running.didChange; })
            .map([](const RunningState& running) { return running.mutation; })
            .doOnNext([weakWrapper = std::weak_ptr(wrapper), undoStack = std::move(undoStack)](const State& state) {
                if (const auto latest = weakWrapper.lock()) {
                    latest->model = state.model;
                    latest->action = state.action;
                }
                if (state.model.hasScratch() || state.action.isUndo() || !undoStack) {
                    return;
                }
                undoStack->push(state.model.undoableModel());
            })
            .replay(1);
    }

    platform::reactive::DisposeBag disposeBag_;
    std::string label_;
    std::shared_ptr<MutationWrapper> mutationWrapper_;
    platform::reactive::ConnectableObservable<State> stateObservable_;
};

} // namespace common
