#pragma once

#include <chrono>
#include <functional>

namespace platform::async::detail {

// Runs the action on the timer thread once the delay has passed. Actions must be short: they hand work
// to a queue or settle a promise.
void runAfter(std::chrono::milliseconds delay, std::function<void()> action);

} // namespace platform::async::detail
