#pragma once

#include <platform/async/Promise.hpp>
#include <platform/async/Queue.hpp>

#include <exception>

namespace corvale {

// A promise of the work's result, the work run on the shared background queue.
template <typename T, typename Work> platform::async::Promise<T> onBackgroundQueue(Work work)
{
    auto [promise, resolver] = platform::async::Promise<T>::pending();
    platform::async::globalQueue().async([work = std::move(work), resolver = resolver]() mutable {
        try {
            resolver.fulfill(work());
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    });
    return promise;
}

} // namespace corvale
