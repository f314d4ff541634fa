#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::async {

// Runs an action once however many threads call, the others waiting until it has finished. An action that
// throws counts as not run: the exception reaches its caller and the next call tries again. (Built on a
// mutex rather than std::call_once, whose throwing path hangs on some standard libraries.)
class Once {
public:
    template <typename F> void call(F&& action)
    {
        if (done_.load(std::memory_order_acquire)) {
            return;
        }
        const std::lock_guard lock(mutex_);
        if (done_.load(std::memory_order_relaxed)) {
            return;
        }
        std::forward<F>(action)();
        done_.store(true, std::memory_order_release);
    }

private:
    std::mutex mutex_;
    std::atomic<bool> done_ { false };
};

// A value made once, on first use, by the first caller's factory.
template <typename T> class OnceValue {
public:
    template <typename F> const T& get(F&& make)
    {
        once_.call([&] { value_.emplace(std::forward<F>(make)()); });
        return *value_;
    }

private:
    Once once_;
    std::optional<T> value_;
};

} // namespace platform::async
