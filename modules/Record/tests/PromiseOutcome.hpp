#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace record::testing {

// How a promise settled, recorded as it happens; `settled` stays false while it is pending.
struct Outcome {
    bool settled = false;
    bool fulfilled = false;
    std::exception_ptr error;
};

template <typename T> std::shared_ptr<Outcome> watch(const platform::async::Promise<T>& promise)
{
    auto outcome = std::make_shared<Outcome>();
    promise.then([outcome](const auto&...) {
        outcome->settled = true;
        outcome->fulfilled = true;
    });
    promise.catchError([outcome](std::exception_ptr error) {
        outcome->settled = true;
        outcome->error = error;
    });
    return outcome;
}

// Lets queued main-queue work run (promise handlers never run inside the call that settles them).
inline void settleQueuedWork()
{
    platform::async::MainQueue::drain();
}

// The bound only catches a hang: a whole offline recording under ThreadSanitizer on a loaded machine can take
// longer than 20 s, and a passing wait ends as soon as its condition holds.
inline bool waitUntil(
    const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(90))
{
    return platform::async::MainQueue::runUntil(condition, timeout);
}

// The error's code when it is a coded exception of that kind.
template <typename Code> std::optional<Code> codeOf(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const platform::errors::CodedException<Code>& exception) {
        return exception.code();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace record::testing
