#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace corvale_test {

template <typename T> struct Outcome {
    bool settled = false;
    std::optional<T> value;
    std::exception_ptr error;
};

// Runs the main queue (the exports and the import hop to it for the store) until the promise settles or the
// time is up. Only on the main thread.
template <typename T>
Outcome<T> settle(const platform::async::Promise<T>& promise, std::chrono::milliseconds limit = std::chrono::minutes(2))
{
    auto outcome = std::make_shared<Outcome<T>>();
    promise
        .then([outcome](const T& value) {
            outcome->value = value;
            outcome->settled = true;
        })
        .catchError([outcome](std::exception_ptr error) {
            outcome->error = std::move(error);
            outcome->settled = true;
        });
    platform::async::MainQueue::runUntil([&] { return outcome->settled; }, limit);
    return *outcome;
}

} // namespace corvale_test
