#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/errors/ExceptionMessage.hpp>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace async_test {

using namespace std::chrono_literals;

template <typename T> struct Outcome {
    bool settled = false;
    std::optional<typename platform::async::Promise<T>::Value> value;
    std::exception_ptr error;
};

// Runs the event loop until the promise has settled (or a generous time has passed) and reports how.
template <typename T>
Outcome<T> await(const platform::async::Promise<T>& promise, std::chrono::milliseconds timeout = 10s)
{
    auto outcome = std::make_shared<Outcome<T>>();
    promise.then([outcome](const auto&... value) {
        outcome->value.emplace(value...);
        outcome->settled = true;
    });
    promise.catchError([outcome](std::exception_ptr error) {
        outcome->error = error;
        outcome->settled = true;
    });
    platform::async::MainQueue::runUntil([outcome] { return outcome->settled; }, timeout);
    return *outcome;
}

inline std::optional<platform::async::PromiseError> promiseErrorOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const platform::async::PromiseException& exception) {
        return exception.code();
    } catch (...) {
        return std::nullopt;
    }
}

inline std::string messageOf(const std::exception_ptr& error)
{
    return platform::errors::messageOf(error).value_or("(not a std::exception)");
}

} // namespace async_test
