#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/EmissionQueue.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::reactive {

namespace detail {
// A value held back by a timed operator, released by a main-queue timer or by the end of the source.
// Delivery goes through one queue so the timer and the source never reach the downstream at once.
template <class T> struct HeldValue {
    explicit HeldValue(Observer<T> down)
        : down(std::move(down))
    {
    }

    Observer<T> down;
    EmissionQueue queue;
    std::mutex mutex;
    std::optional<T> pending;
    std::uint64_t generation = 0;

    // Takes the held value if no newer one replaced it since `expected` was current.
    std::optional<T> takeIfCurrent(std::uint64_t expected)
    {
        std::lock_guard lock(mutex);
        if (expected != generation) {
            return std::nullopt;
        }
        return std::exchange(pending, std::nullopt);
    }

    // Takes whatever is held and makes every running timer stale.
    std::optional<T> takeAll()
    {
        std::lock_guard lock(mutex);
        ++generation;
        return std::exchange(pending, std::nullopt);
    }

    void deliver(std::optional<T> value)
    {
        if (value) {
            queue.post([this, value = std::move(*value)] { down.onNext(value); });
        }
    }

    void finish(std::exception_ptr error)
    {
        auto last = takeAll();
        if (!error) {
            deliver(std::move(last));
        }
        queue.post([this, error] {
            if (error) {
                down.onError(error);
            } else {
                down.onCompleted();
            }
        });
    }
};
} // namespace detail

template <class T> Observable<T> Observable<T>::debounce(std::chrono::milliseconds dueTime) const
{
    return create([source = *this, dueTime](Observer<T> down) {
        auto held = std::make_shared<detail::HeldValue<T>>(down);
        return source.subscribe(Observer<T>(
            [held, dueTime](const T& value) {
                std::uint64_t generation = 0;
                {
                    std::lock_guard lock(held->mutex);
                    held->pending = value;
                    generation = ++held->generation;
                }
                async::MainQueue::asyncAfter(dueTime, [weak = std::weak_ptr(held), generation] {
                    if (const auto held = weak.lock()) {
                        held->deliver(held->takeIfCurrent(generation));
                    }
                });
            },
            [held](std::exception_ptr error) { held->finish(std::move(error)); }, [held] { held->finish(nullptr); }));
    });
}

template <class T> Observable<T> Observable<T>::throttle(std::chrono::milliseconds period) const
{
    using Clock = std::chrono::steady_clock;
    struct State : detail::HeldValue<T> {
        using detail::HeldValue<T>::HeldValue;
        std::optional<Clock::time_point> lastSent;
        bool timerRunning = false;
    };
    return create([source = *this, period](Observer<T> down) {
        auto state = std::make_shared<State>(down);
        return source.subscribe(Observer<T>(
            [state, period](const T& value) {
                const auto now = Clock::now();
                bool sendNow = false;
                std::optional<Clock::duration> wait;
                std::uint64_t generation = 0;
                {
                    std::lock_guard lock(state->mutex);
                    if (!state->timerRunning && (!state->lastSent || now - *state->lastSent >= period)) {
                        state->lastSent = now;
                        sendNow = true;
                    } else {
                        state->pending = value;
                        if (!state->timerRunning) {
                            state->timerRunning = true;
                            wait = period - (now - *state->lastSent);
                            generation = state->generation;
                        }
                    }
                }
                if (sendNow) {
                    state->deliver(value);
                }
                if (!wait) {
                    return;
                }
                // At the end of the period the latest held value goes out and starts the next period.
                async::MainQueue::asyncAfter(
                    std::chrono::ceil<std::chrono::milliseconds>(*wait), [weak = std::weak_ptr(state), generation] {
                        const auto state = weak.lock();
                        if (!state) {
                            return;
                        }
                        std::optional<T> latest;
                        {
                            std::lock_guard lock(state->mutex);
                            if (generation != state->generation) {
                                return;
                            }
                            state->timerRunning = false;
                            latest = std::exchange(state->pending, std::nullopt);
                            if (latest) {
                                state->lastSent = Clock::now();
                            }
                        }
                        state->deliver(std::move(latest));
                    });
            },
            [state](std::exception_ptr error) { state->finish(std::move(error)); },
            [state] { state->finish(nullptr); }));
    });
}

template <class T> Observable<T> Observable<T>::observeOn(async::Queue& queue) const
{
    return create([source = *this, queue = queue.retain()](Observer<T> down) {
        return source.subscribe(
            Observer<T>([queue, down](const T& value) { queue->async([down, value] { down.onNext(value); }); },
                [queue, down](std::exception_ptr error) { queue->async([down, error] { down.onError(error); }); },
                [queue, down] { queue->async([down] { down.onCompleted(); }); }));
    });
}

} // namespace platform::reactive
