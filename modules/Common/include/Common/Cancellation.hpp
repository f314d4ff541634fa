#pragma once

#include <atomic>

namespace common {

// A stop request handed to a long task, shared between the owner and the task (hold it in a shared_ptr).
// The owner cancels; the task polls `canceled()` at its own checkpoints. Once set, it stays set.
class Canceler {
public:
    Canceler() = default;
    Canceler(const Canceler&) = delete;
    Canceler& operator=(const Canceler&) = delete;

    // Relaxed order suffices: nothing else is published through the flag.
    void cancel() noexcept { canceled_.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool canceled() const noexcept { return canceled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> canceled_ { false };
};

} // namespace common
