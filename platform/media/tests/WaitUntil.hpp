#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace media_test {

// Looks at a condition that another thread changes without telling anyone, until it holds or `bound` has
// passed; returns whether it held. The default bound only keeps a broken build from hanging.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace media_test
