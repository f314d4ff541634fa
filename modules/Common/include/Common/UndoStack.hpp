#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Relays.hpp>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace common {

// A bounded ring of earlier states. Logical indices only grow (bar undo's step back); the state with logical
// index i lives in slot i mod capacity. sidx is the oldest state undo can reach, cidx the current one (-1
// before the first push) and eidx the newest one redo can reach. Meant for the main thread; takes no locks.
// Shared: the deferred relay update after undo and redo holds the stack weakly.
template <std::equality_comparable State> class UndoStack : public std::enable_shared_from_this<UndoStack<State>> {
public:
    // `capacity` must be at least 1.
    static std::shared_ptr<UndoStack> create(std::int64_t capacity)
    {
        if (capacity < 1) {
            throw std::invalid_argument("An undo stack needs a capacity of at least 1");
        }
        return std::shared_ptr<UndoStack>(new UndoStack(capacity));
    }

    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    // Records a state as the newest one, dropping whatever redo could reach. A state equal to the current one
    // is not recorded again, unless the current state is the oldest one.
    void push(const State& state)
    {
        if (sidx_ < cidx_ && states_[slot(cidx_)] == state) {
            return;
        }
        ++cidx_;
        eidx_ = cidx_;
        sidx_ = std::max(sidx_, cidx_ - capacity_ + 1);
        states_[slot(cidx_)] = state;
        updateRelays();
    }

    // The previous state, or nothing when none is left. The relays follow on the main queue.
    std::optional<State> undo()
    {
        if (!canUndo()) {
            return std::nullopt;
        }
        --cidx_;
        return stepped();
    }

    // The next state, or nothing when none is left. The relays follow on the main queue.
    std::optional<State> redo()
    {
        if (!canRedo()) {
            return std::nullopt;
        }
        ++cidx_;
        return stepped();
    }

    bool canUndo() const { return sidx_ < cidx_; }
    // A stack that holds no state has nothing to redo.
    bool canRedo() const { return cidx_ >= 0 && cidx_ < eidx_; }

    // Keeps the current state and forgets everything undo or redo could reach.
    void clearHistory()
    {
        if (cidx_ >= 0) {
            sidx_ = cidx_;
            eidx_ = cidx_;
        }
        updateRelays();
    }

    const platform::reactive::BehaviorRelay<bool>& canUndoRelay() const { return canUndoRelay_; }
    const platform::reactive::BehaviorRelay<bool>& canRedoRelay() const { return canRedoRelay_; }

    std::int64_t capacity() const { return capacity_; }
    std::int64_t sidx() const { return sidx_; }
    std::int64_t cidx() const { return cidx_; }
    std::int64_t eidx() const { return eidx_; }

private:
    explicit UndoStack(std::int64_t capacity)
        : capacity_(capacity)
        , states_(static_cast<std::size_t>(capacity))
    {
    }

    std::size_t slot(std::int64_t index) const { return static_cast<std::size_t>(index % capacity_); }

    std::optional<State> stepped()
    {
        // Observers of the relays see the change only after the current main-queue work ends.
        platform::async::MainQueue::async([weak = this->weak_from_this()] {
            if (const auto stack = weak.lock()) {
                stack->updateRelays();
            }
        });
        return states_[slot(cidx_)];
    }

    void updateRelays() const
    {
        canUndoRelay_.accept(canUndo());
        canRedoRelay_.accept(canRedo());
    }

    const std::int64_t capacity_;
    std::vector<std::optional<State>> states_;
    std::int64_t sidx_ = 0;
    std::int64_t eidx_ = 0;
    std::int64_t cidx_ = -1;
    platform::reactive::BehaviorRelay<bool> canUndoRelay_ { false };
    platform::reactive::BehaviorRelay<bool> canRedoRelay_ { false };
};

} // namespace common
