#pragma once

#include <ComposerViewModel/State.hpp>
#include <ComposerViewModel/UndoManager.hpp>
#include <ComposerViewModel/UndoOperation.hpp>
#include <ComposerViewModel/ViewModelClock.hpp>

#include <Model/CompositionDocument.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace composer_view_model {

// Where a view model keeps its time and its documents.
struct ViewModelEnvironment {
    std::shared_ptr<ViewModelClock> clock;
    // Writes a project into its store; throws what the store throws.
    std::function<void(const model::CompositionDocument&)> saveCompositionDocument;

    // The main-queue clock and the application's persistent store.
    [[nodiscard]] static ViewModelEnvironment standard();
};

// Reports a failed autosave on the console.
void reportAutosaveFailure(const char* what);

// What one autosave did: the document it wrote and, when writing failed, the error's own words (for the log).
template <class D> struct AutosaveOutcome {
    D document;
    std::optional<QString> failure;
};

// Owns the open project while its editor is on screen: applies the actions of every stream given to it one
// at a time, records each resulting state in a ring of 100, publishes it, and saves the project one second
// after the last state unless that state is transient; a save that fails is tried again until one holds, the
// edit staying here meanwhile. Main thread only.
template <class D, MutationProtocol M> class ViewModel : public std::enable_shared_from_this<ViewModel<D, M>> {
public:
    using StateType = State<D, M>;
    using Action = StateAction<D, M>;
    using ActionStream = platform::reactive::Observable<Action>;
    using SharedState = typename UndoManager<D, M>::SharedState;

    static constexpr std::int64_t undoCapacity = 100;
    static constexpr std::chrono::seconds autosaveDelay { 1 };
    // After a failed autosave: a store that cannot be written is not asked again at once.
    static constexpr std::chrono::seconds autosaveRetryDelay { 5 };
    static constexpr std::chrono::nanoseconds animationFramePeriod { 16666666 };

    [[nodiscard]] static std::shared_ptr<ViewModel> create(QString label, StateType state,
        std::vector<ActionStream> stateActions, ViewModelEnvironment environment = ViewModelEnvironment::standard())
    {
        std::shared_ptr<ViewModel> viewModel(new ViewModel(std::move(label), std::move(state), std::move(environment)));
        viewModel->start(std::move(stateActions));
        return viewModel;
    }

    ViewModel(const ViewModel&) = delete;
    ViewModel& operator=(const ViewModel&) = delete;
    ~ViewModel() { autosaveTimer_.dispose(); }

    [[nodiscard]] const platform::reactive::PublishSubject<UndoOperation>& undoSubject() const { return undoSubject_; }

    [[nodiscard]] const platform::reactive::Observable<StateType>& stateObservable() const
    {
        if (!stateObservable_) {
            qFatal("stateObservable read before the view model was set up");
        }
        return *stateObservable_;
    }

    [[nodiscard]] StateType state() const { return undoManager_.state(); }
    [[nodiscard]] D document() const { return undoManager_.state().document; }
    [[nodiscard]] const UndoManager<D, M>& undoManager() const { return undoManager_; }

    [[nodiscard]] const QString& label() const { return label_; }
    // The outcome of every autosave that wrote or tried to write.
    [[nodiscard]] platform::reactive::Observable<AutosaveOutcome<D>> autosaveOutcomes() const
    {
        return autosaveOutcomes_.asObservable();
    }
    // No autosave from now on, a pending one included: the editor leaves without its latest changes.
    void stopAutosave()
    {
        isAutosaveStopped_ = true;
        autosaveTimer_.dispose();
    }
    bool isAnimating = false;
    bool isAutosaveDisabled = false;
    bool isEnabled = true;

    // Calls `step` with the eased progress about sixty times a second for `duration` seconds, the last time
    // with exactly 1, republishing the state after each call; then `completion`. Returns at once.
    void animate(double duration, std::function<void(double)> step, std::function<void()> completion = {})
    {
        isAnimating = true;
        auto animation = std::make_shared<Animation>();
        animation->start = environment_.clock->now();
        animation->duration = duration;
        animation->step = std::move(step);
        animation->completion = std::move(completion);
        animation->owner = this->weak_from_this();
        animation->clock = environment_.clock;
        animation->timer
            = environment_.clock->every(animationFramePeriod, [animation] { Animation::tick(*animation); });
    }

private:
    struct Animation {
        double start = 0;
        double duration = 0;
        double progress = 0;
        bool isDelivering = false;
        bool isFinalFramePending = false;
        std::function<void(double)> step;
        std::function<void()> completion;
        std::weak_ptr<ViewModel> owner;
        std::shared_ptr<ViewModelClock> clock;
        platform::reactive::Disposable timer;

        static double eased(double t)
        {
            if (t > 1) {
                return 1;
            }
            return t <= 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        }

        static void tick(Animation& animation)
        {
            if (animation.progress < 1) {
                const double elapsed = animation.clock->now() - animation.start;
                const double t
                    = animation.duration > 0 ? elapsed / animation.duration : std::numeric_limits<double>::infinity();
                animation.progress = eased(t);
            } else {
                animation.progress = std::numeric_limits<double>::infinity();
            }
            if (animation.progress > 1) {
                animation.timer.dispose();
                if (const auto owner = animation.owner.lock()) {
                    owner->isAnimating = false;
                }
                if (animation.completion) {
                    animation.completion();
                }
                return;
            }
            if (animation.isDelivering) {
                // A frame is still being delivered (its step spun the event loop): drop this one, but never
                // the final frame, which follows as soon as the running one is done.
                animation.isFinalFramePending = animation.isFinalFramePending || animation.progress == 1;
                return;
            }
            deliver(animation, animation.progress);
            if (animation.isFinalFramePending) {
                animation.isFinalFramePending = false;
                deliver(animation, 1);
            }
        }

        static void deliver(Animation& animation, double progress)
        {
            animation.isDelivering = true;
            animation.step(progress);
            if (const auto owner = animation.owner.lock()) {
                owner->undoSubject_.onNext(progress < 1 ? UndoOperation::pulseWithScratch : UndoOperation::pulse);
            }
            animation.isDelivering = false;
        }
    };

    ViewModel(QString label, StateType state, ViewModelEnvironment environment)
        : undoManager_(undoCapacity, std::move(state))
        , label_(std::move(label))
        , environment_(std::move(environment))
    {
    }

    void start(std::vector<ActionStream> stateActions)
    {
        using platform::reactive::Observable;
        const std::weak_ptr<ViewModel> weakSelf = this->weak_from_this();
        const auto isLiveAndEnabled = [weakSelf](const auto&) {
            const auto self = weakSelf.lock();
            return self && self->isEnabled;
        };
        stateActions.push_back(undoSubject_.asObservable().filter(isLiveAndEnabled).map([weakSelf](UndoOperation op) {
            const auto self = weakSelf.lock();
            return self ? self->actionFor(op) : Action {};
        }));
        // The states travel shared, so that neither the undo ring, the autosave nor the subscribers copy the
        // document: subscribers get a reference to the shared state. The published stream is not shared again:
        // a subject would copy each state for its delivery.
        const auto sharedStates = Observable<Action>::merge(std::move(stateActions))
                                      .filter(isLiveAndEnabled)
                                      .map([weakSelf](const Action& action) {
                                          const auto self = weakSelf.lock();
                                          return self ? self->apply(action) : SharedState();
                                      })
                                      .filter([](const SharedState& mutated) { return mutated != nullptr; })
                                      .doOnNext([weakSelf](const SharedState& state) {
                                          const auto self = weakSelf.lock();
                                          if (self && !isPulse(state->lastMutation) && !isUndo(state->lastMutation)) {
                                              self->undoManager_.push(state);
                                          }
                                      })
                                      .share();
        sharedStates
            .subscribe([weakSelf](const SharedState& state) {
                if (const auto self = weakSelf.lock()) {
                    self->scheduleAutosave(state);
                }
            })
            .disposed(disposeBag_);
        stateObservable_ = Observable<StateType>::create([sharedStates](platform::reactive::Observer<StateType> down) {
            return sharedStates.subscribe([down](const SharedState& state) { down.onNext(*state); },
                [down](std::exception_ptr error) { down.onError(std::move(error)); },
                [down] { down.onCompleted(); });
        });
    }

    // Undo and redo move the ring now; the action publishes the state they reached.
    Action actionFor(UndoOperation operation)
    {
        std::optional<M> mutation;
        switch (operation) {
        case UndoOperation::undo:
            if (undoManager_.undo()) {
                mutation = MutationTraits<M>::undo;
            }
            break;
        case UndoOperation::redo:
            if (undoManager_.redo()) {
                mutation = MutationTraits<M>::undo;
            }
            break;
        case UndoOperation::pulse:
        case UndoOperation::pulseWithScratch:
            mutation = MutationTraits<M>::pulse;
            break;
        }
        if (!mutation) {
            return Action { [](const StateType&) { return std::optional<StateType>(); } };
        }
        const StateType& current = undoManager_.state();
        StateType published { current.document, *mutation,
            operation == UndoOperation::pulseWithScratch ? scratchMarker() : std::any(), current.toolState };
        return Action { [published](const StateType&) { return std::optional(published); } };
    }

    // The next state, or none when the action changes nothing.
    SharedState apply(const Action& action) const
    {
        if (!action.mutator) {
            return nullptr;
        }
        try {
            std::optional<StateType> next = action.mutator(undoManager_.state());
            return next ? std::make_shared<const StateType>(std::move(*next)) : nullptr;
        } catch (...) {
            // A failing mutator changes nothing, like one that returns no state.
            return nullptr;
        }
    }

    void scheduleAutosave(SharedState state)
    {
        lastPublished_ = std::move(state);
        startAutosaveTimer(autosaveDelay);
    }

    void startAutosaveTimer(std::chrono::nanoseconds delay)
    {
        autosaveTimer_.dispose();
        if (isAutosaveStopped_) {
            return;
        }
        const std::weak_ptr<ViewModel> weakSelf = this->weak_from_this();
        autosaveTimer_ = environment_.clock->after(delay, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->autosave();
            }
        });
    }

    void autosave()
    {
        if (isAutosaveStopped_ || !lastPublished_ || lastPublished_->hasScratchState() || isAutosaveDisabled) {
            return;
        }
        if constexpr (std::is_same_v<D, model::CompositionDocument>) {
            if (!environment_.saveCompositionDocument) {
                return;
            }
            // Held here: a subscriber told of the outcome may publish a newer state.
            const SharedState saving = lastPublished_;
            std::optional<QString> failure;
            try {
                environment_.saveCompositionDocument(saving->document);
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            } catch (...) {
                failure = QStringLiteral("unknown error");
            }
            if (failure) {
                reportAutosaveFailure(failure->toUtf8().constData());
                startAutosaveTimer(autosaveRetryDelay);
            }
            autosaveOutcomes_.onNext(AutosaveOutcome<D> { saving->document, failure });
        }
    }

    platform::reactive::DisposeBag disposeBag_;
    UndoManager<D, M> undoManager_;
    platform::reactive::PublishSubject<UndoOperation> undoSubject_;
    std::optional<platform::reactive::Observable<StateType>> stateObservable_;
    QString label_;
    ViewModelEnvironment environment_;
    SharedState lastPublished_;
    platform::reactive::Disposable autosaveTimer_;
    bool isAutosaveStopped_ = false;
    platform::reactive::PublishSubject<AutosaveOutcome<D>> autosaveOutcomes_;
};

} // namespace composer_view_model
