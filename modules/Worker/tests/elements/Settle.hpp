#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <optional>

namespace worker_elements_test {

// Serves the main queue until the promise settles (with a generous bound); its value, or none with the error.
template <typename T> std::optional<T> settle(platform::async::Promise<T> promise, std::exception_ptr* error = nullptr)
{
    std::optional<T> result;
    bool done = false;
    promise
        .then([&](T value) {
            result = std::move(value);
            done = true;
        })
        .catchError([&](std::exception_ptr failure) {
            if (error != nullptr) {
                *error = failure;
            }
            done = true;
        });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return done; }, std::chrono::seconds(60)));
    return result;
}

template <typename Code> std::optional<Code> codeOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const platform::errors::CodedException<Code>& coded) {
        return coded.code();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace worker_elements_test
