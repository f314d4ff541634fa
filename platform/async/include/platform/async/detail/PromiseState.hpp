#pragma once

#include <platform/async/PromiseError.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::async {

template <typename T> class Promise;

namespace detail {

// What a promise holds once fulfilled; a Promise<void> holds an empty marker.
template <typename T> struct StoredValue {
    using type = T;
};
template <> struct StoredValue<void> {
    using type = std::monostate;
};

template <typename T> struct ResolveFunction {
    using type = std::function<void(T)>;
};
template <> struct ResolveFunction<void> {
    using type = std::function<void()>;
};

template <typename R> struct IsPromise : std::false_type {
};
template <typename U> struct IsPromise<Promise<U>> : std::true_type {
};

// The value type of the promise that a handler's result settles: U for a result U or Promise<U>.
template <typename R> struct Unwrapped {
    using type = R;
};
template <typename U> struct Unwrapped<Promise<U>> {
    using type = U;
};
template <typename R> using UnwrappedType = typename Unwrapped<std::remove_cvref_t<R>>::type;

// Whether a handler takes the value of a Promise<T>; handlers may also ignore it and take nothing.
template <typename T, typename F> struct TakesValue : std::is_invocable<F&, const T&> {
};
template <typename F> struct TakesValue<void, F> : std::false_type {
};
template <typename T, typename F> inline constexpr bool takesValue = TakesValue<T, F>::value;

// What a handler returns when run for a Promise<T>.
template <typename T, typename F, bool = takesValue<T, F>> struct ValueHandlerResult {
    using type = std::invoke_result_t<F&>;
};
template <typename T, typename F> struct ValueHandlerResult<T, F, true> {
    using type = std::invoke_result_t<F&, const T&>;
};

// What an error handler returns: given the error itself, or the caught exception of type E.
template <typename E, typename F> struct ErrorHandlerResult {
    using type = std::invoke_result_t<F&, const E&>;
};
template <typename F> struct ErrorHandlerResult<void, F> {
    using type = std::invoke_result_t<F&, std::exception_ptr>;
};

struct PromiseAccess;

template <typename T> using AllValue = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

// The shared state of a promise. Settles once; observers run on the settling thread, outside the lock,
// and see the outcome, which never changes afterwards.
template <typename T> class PromiseState : public std::enable_shared_from_this<PromiseState<T>> {
public:
    using Value = typename StoredValue<T>::type;
    using Observer = std::function<void(const std::shared_ptr<const PromiseState>&)>;

    bool fulfill(Value value) { return settle(Status::fulfilled, std::move(value), nullptr); }

    bool reject(std::exception_ptr error)
    {
        if (!error) {
            error = std::make_exception_ptr(std::logic_error("A promise was rejected without an error"));
        }
        return settle(Status::rejected, std::nullopt, std::move(error));
    }

    // Calls the observer once the promise has settled: at once when it already has.
    void observe(Observer observer)
    {
        {
            const std::lock_guard lock(mutex_);
            if (status_ == Status::pending) {
                observers_.push_back(std::move(observer));
                return;
            }
        }
        observer(this->shared_from_this());
    }

    [[nodiscard]] bool isPending() const { return status() == Status::pending; }
    [[nodiscard]] bool isFulfilled() const { return status() == Status::fulfilled; }
    [[nodiscard]] bool isRejected() const { return status() == Status::rejected; }

    // Only once fulfilled.
    [[nodiscard]] const Value& value() const { return *value_; }
    // Only once rejected.
    [[nodiscard]] const std::exception_ptr& error() const { return error_; }

private:
    enum class Status { pending, fulfilled, rejected };

    [[nodiscard]] Status status() const
    {
        const std::lock_guard lock(mutex_);
        return status_;
    }

    bool settle(Status status, std::optional<Value> value, std::exception_ptr error)
    {
        std::vector<Observer> observers;
        {
            const std::lock_guard lock(mutex_);
            if (status_ != Status::pending) {
                return false;
            }
            status_ = status;
            value_ = std::move(value);
            error_ = std::move(error);
            observers.swap(observers_);
        }
        const std::shared_ptr<const PromiseState> self = this->shared_from_this();
        for (const auto& observer : observers) {
            observer(self);
        }
        return true;
    }

    mutable std::mutex mutex_;
    Status status_ = Status::pending;
    std::optional<Value> value_;
    std::exception_ptr error_;
    std::vector<Observer> observers_;
};

// Settles `to` the way `from` settled.
template <typename T> void forwardOutcome(const PromiseState<T>& from, PromiseState<T>& to)
{
    if (from.isRejected()) {
        to.reject(from.error());
    } else {
        to.fulfill(from.value());
    }
}

// Held by everything that may settle a promise; when the last holder lets go of a promise that is
// still pending, it is rejected as abandoned instead of leaving its waiters forever.
template <typename T> class SettleGuard {
public:
    explicit SettleGuard(std::shared_ptr<PromiseState<T>> state)
        : state_(std::move(state))
    {
    }
    SettleGuard(const SettleGuard&) = delete;
    SettleGuard& operator=(const SettleGuard&) = delete;
    ~SettleGuard()
    {
        try {
            if (state_->isPending()) {
                state_->reject(std::make_exception_ptr(PromiseException(PromiseError::abandoned)));
            }
        } catch (...) {
            // An observer failed while the guard went away; nothing can be reported from here.
        }
    }

    [[nodiscard]] PromiseState<T>& state() const { return *state_; }

private:
    std::shared_ptr<PromiseState<T>> state_;
};

} // namespace detail
} // namespace platform::async
