#pragma once

#include <ComposerViewModel/State.hpp>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace composer_view_model {

// The editor's recent states in a ring of fixed capacity. The transient states of one operation share one
// slot, which the operation's final state keeps, or which a final `provisional` state discards. States are
// immutable and shared with whoever published them, so recording one copies no document. Main thread.
template <class D, MutationProtocol M> class UndoManager {
public:
    using StateType = State<D, M>;
    using SharedState = std::shared_ptr<const StateType>;

    UndoManager(std::int64_t capacity, StateType state)
        : states_(static_cast<std::size_t>(capacity))
    {
        Q_ASSERT(capacity >= 1);
        isInScratch_ = state.hasScratchState();
        states_[0] = std::make_shared<const StateType>(std::move(state));
    }

    [[nodiscard]] const StateType& state() const { return slot(cidx_); }

    void push(StateType pushed) { push(std::make_shared<const StateType>(std::move(pushed))); }

    void push(SharedState pushed)
    {
        Q_ASSERT(pushed);
        const bool pushedIsTransient = pushed->hasScratchState();
        if (isInScratch_) {
            if (!pushedIsTransient && isProvisional(pushed->lastMutation)) {
                discardOperation();
            } else {
                if (cidx_ == sidx_ && !operationBase_) {
                    operationBase_ = states_[index(cidx_)];
                }
                states_[index(cidx_)] = std::move(pushed);
                isInScratch_ = pushedIsTransient;
            }
        } else {
            cidx_ = wrap(cidx_ + 1);
            if (cidx_ == sidx_) {
                sidx_ = wrap(cidx_ + 1);
            }
            eidx_ = cidx_;
            states_[index(cidx_)] = std::move(pushed);
            isInScratch_ = pushedIsTransient;
        }
        if (!isInScratch_) {
            operationBase_.reset();
        }
    }

    bool undo()
    {
        if (!canUndo()) {
            return false;
        }
        cidx_ = wrap(cidx_ - 1);
        requireState(cidx_);
        return true;
    }

    bool redo()
    {
        if (!canRedo()) {
            return false;
        }
        cidx_ = wrap(cidx_ + 1);
        requireState(cidx_);
        return true;
    }

    [[nodiscard]] bool canUndo() const { return !isInScratch_ && cidx_ != sidx_; }
    [[nodiscard]] bool canRedo() const { return !isInScratch_ && cidx_ != eidx_; }

    void clearHistory()
    {
        sidx_ = cidx_;
        eidx_ = cidx_;
    }

    [[nodiscard]] std::int64_t capacity() const { return static_cast<std::int64_t>(states_.size()); }
    [[nodiscard]] std::int64_t startIndex() const { return sidx_; }
    [[nodiscard]] std::int64_t endIndex() const { return eidx_; }
    [[nodiscard]] std::int64_t currentIndex() const { return cidx_; }
    [[nodiscard]] bool isInScratch() const { return isInScratch_; }

private:
    // The operation's slot falls out of the retained range. When it is the only retained slot there is no
    // earlier slot to return to, so it gets back the state it held before the operation began.
    void discardOperation()
    {
        if (cidx_ == sidx_) {
            if (operationBase_) {
                states_[index(cidx_)] = std::move(operationBase_);
            }
            isInScratch_ = slot(cidx_).hasScratchState();
            return;
        }
        cidx_ = wrap(cidx_ - 1);
        eidx_ = cidx_;
        isInScratch_ = false;
    }

    [[nodiscard]] std::int64_t wrap(std::int64_t value) const
    {
        const std::int64_t n = capacity();
        return ((value % n) + n) % n;
    }
    [[nodiscard]] static std::size_t index(std::int64_t value) { return static_cast<std::size_t>(value); }

    void requireState(std::int64_t at) const
    {
        if (!states_[index(at)]) {
            qFatal("NIL STATE");
        }
    }

    [[nodiscard]] const StateType& slot(std::int64_t at) const
    {
        requireState(at);
        return *states_[index(at)];
    }

    std::vector<SharedState> states_;
    std::int64_t sidx_ = 0;
    std::int64_t eidx_ = 0;
    std::int64_t cidx_ = 0;
    bool isInScratch_ = false;
    // What the only retained slot held before an operation's transient states overwrote it.
    SharedState operationBase_;
};

} // namespace composer_view_model
