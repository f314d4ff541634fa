#pragma once

#include <stop_token>
#include <thread>
#include <vector>

namespace platform::testing {

// Threads that keep cores busy for as long as this lives, so that a test sees the application as it runs on a
// loaded machine.
class BusyThreads {
public:
    explicit BusyThreads(int count)
    {
        for (int index = 0; index < count; ++index) {
            threads_.emplace_back([](const std::stop_token& stop) {
                while (!stop.stop_requested()) { }
            });
        }
    }

private:
    // Each asks its thread to stop and joins it when it goes.
    std::vector<std::jthread> threads_;
};

} // namespace platform::testing
