#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/errors/ExceptionMessage.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace platform::async::testing {

// What a rejection says, reported as a test failure.
inline void reportRejection(const std::exception_ptr& error)
{
    const std::optional<std::string> message = errors::messageOf(error);
    ADD_FAILURE() << "rejected" << (message ? ": " + *message : std::string());
}

// Serves the main queue until the promise settles (a failure if it has not within the patience); its value, or
// none after reporting the rejection as a failure.
template <typename T>
std::optional<T> settled(Promise<T> promise, std::chrono::milliseconds patience = std::chrono::minutes(3))
{
    std::optional<T> value;
    bool done = false;
    promise
        .then([&](T result) {
            value = std::move(result);
            done = true;
        })
        .catchError([&](std::exception_ptr error) {
            reportRejection(error);
            done = true;
        });
    EXPECT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
    return value;
}

// Whether the promise was fulfilled; a rejection or a promise still pending after the patience is a failure.
inline bool settled(Promise<void> promise, std::chrono::milliseconds patience = std::chrono::minutes(3))
{
    bool fulfilled = false;
    bool done = false;
    promise.then([&] { fulfilled = done = true; }).catchError([&](std::exception_ptr error) {
        reportRejection(error);
        done = true;
    });
    EXPECT_TRUE(MainQueue::runUntil([&] { return done; }, patience));
    return fulfilled;
}

} // namespace platform::async::testing
