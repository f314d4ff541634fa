#pragma once

#include <platform/reactive/Disposable.hpp>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace platform::reactive {

// The element of streams that only signal that something happened.
struct Unit {
    bool operator==(const Unit&) const = default;
};

// Receives a stream's events. Copies share one state: after onError or onCompleted, or once stopped by the
// disposal of its subscription, the observer forwards nothing and releases its handlers (and whatever they
// capture). A handler may stop its own observer while it runs.
template <class T> class Observer {
public:
    using NextHandler = std::function<void(const T&)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    using CompletedHandler = std::function<void()>;

    explicit Observer(NextHandler onNext, ErrorHandler onError = {}, CompletedHandler onCompleted = {})
        : state_(std::make_shared<State>())
    {
        state_->handlers = std::make_shared<const Handlers>(
            Handlers { std::move(onNext), std::move(onError), std::move(onCompleted) });
    }

    void onNext(const T& value) const
    {
        // The handlers are kept alive by this local copy even if the handler stops the observer.
        if (const auto handlers = current(); handlers && handlers->next) {
            handlers->next(value);
        }
    }

    void onError(std::exception_ptr error) const
    {
        if (const auto handlers = take(); handlers && handlers->error) {
            handlers->error(std::move(error));
        }
    }

    void onCompleted() const
    {
        if (const auto handlers = take(); handlers && handlers->completed) {
            handlers->completed();
        }
    }

    bool isStopped() const { return state_->stopped.load(); }

    // Ends delivery without an event.
    void stop() const { take(); }

    // A disposable that stops this observer without keeping it alive.
    Disposable stopHandle() const
    {
        return Disposable::create([weak = std::weak_ptr<State>(state_)] {
            if (const auto state = weak.lock()) {
                Observer(state).stop();
            }
        });
    }

private:
    struct Handlers {
        NextHandler next;
        ErrorHandler error;
        CompletedHandler completed;
    };

    struct State {
        std::mutex mutex;
        std::atomic<bool> stopped { false };
        std::shared_ptr<const Handlers> handlers;
    };

    explicit Observer(std::shared_ptr<State> state)
        : state_(std::move(state))
    {
    }

    std::shared_ptr<const Handlers> current() const
    {
        if (state_->stopped.load()) {
            return nullptr;
        }
        std::lock_guard lock(state_->mutex);
        return state_->handlers;
    }

    std::shared_ptr<const Handlers> take() const
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        return std::exchange(state_->handlers, nullptr);
    }

    std::shared_ptr<State> state_;
};

} // namespace platform::reactive
