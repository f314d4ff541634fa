#include <RenderingModel/MotionVersion.hpp>

#include <limits>
#include <stdexcept>

namespace rendering_model {

std::int64_t MotionVersionCounter::take()
{
    std::int64_t last = last_.load(std::memory_order_relaxed);
    do {
        if (last == std::numeric_limits<std::int64_t>::max()) {
            throw std::overflow_error("motion version stamps are used up");
        }
    } while (!last_.compare_exchange_weak(last, last + 1, std::memory_order_relaxed));
    return last + 1;
}

MotionVersionCounter& MotionVersionCounter::shared()
{
    static MotionVersionCounter counter;
    return counter;
}

} // namespace rendering_model
