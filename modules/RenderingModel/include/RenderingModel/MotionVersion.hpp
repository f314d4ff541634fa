#pragma once

#include <atomic>
#include <cstdint>

namespace rendering_model {

// Hands out the version stamps of segmented models. Stamps are 64-bit and strictly increasing, so no two models
// made in one process ever share a stamp: the layer records re-archive a motion only when its stamp differs from
// the stored one, and a reused stamp would lose an edit.
class MotionVersionCounter {
public:
    // A counter whose first stamp is `last` + 1.
    explicit MotionVersionCounter(std::int64_t last = 0)
        : last_(last)
    {
    }

    MotionVersionCounter(const MotionVersionCounter&) = delete;
    MotionVersionCounter& operator=(const MotionVersionCounter&) = delete;

    // The next stamp; safe from any thread. Throws std::overflow_error instead of wrapping once the stamps
    // are used up (after 2^63 - 1 of them).
    std::int64_t take();

    // The counter of the process, at 0 when it starts: the first model made has version 1.
    static MotionVersionCounter& shared();

private:
    std::atomic<std::int64_t> last_;
};

// A fresh stamp from the process-wide counter.
inline std::int64_t takeMotionVersion()
{
    return MotionVersionCounter::shared().take();
}

} // namespace rendering_model
