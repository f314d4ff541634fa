#pragma once

#include <platform/async/PromiseError.hpp>
#include <platform/async/Queue.hpp>
#include <platform/async/detail/PromiseState.hpp>
#include <platform/async/detail/Timers.hpp>

#include <chrono>
#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::async {

// Settles one promise: fulfil it with a value, reject it with an error, or let it follow another promise.
// Copies settle the same promise; the first outcome wins. When every copy (and every function made from one)
// is gone while the promise is pending, the promise is rejected with PromiseError::abandoned.
template <typename T> class Resolver {
public:
    using Value = typename detail::StoredValue<T>::type;

    void fulfill(Value value) const requires(!std::is_void_v<T>) { guard_->state().fulfill(std::move(value)); }

    void fulfill() const requires std::is_void_v<T> { guard_->state().fulfill(std::monostate {}); }

    void reject(std::exception_ptr error) const { guard_->state().reject(std::move(error)); }

    template <typename E>
    requires(!std::same_as<std::remove_cvref_t<E>, std::exception_ptr>) void reject(E&& error) const
    {
        reject(std::make_exception_ptr(std::forward<E>(error)));
    }

    // Settles the same way as the other promise, once it settles.
    void resolve(const Promise<T>& other) const;

    [[nodiscard]] bool isPending() const { return guard_->state().isPending(); }

private:
    template <typename> friend class Promise;

    explicit Resolver(std::shared_ptr<detail::SettleGuard<T>> guard)
        : guard_(std::move(guard))
    {
    }

    void settleFrom(const detail::PromiseState<T>& settled) const { detail::forwardOutcome(settled, guard_->state()); }

    // Settles with what the producer returns (a value, nothing, or a promise to follow) or throws.
    template <typename Producer> void settleWith(Producer&& produce) const
    {
        using Result = std::invoke_result_t<Producer&>;
        try {
            if constexpr (std::is_void_v<Result>) {
                static_assert(std::is_void_v<T>, "The handler must return a value for this promise");
                produce();
                fulfill();
            } else if constexpr (detail::IsPromise<std::remove_cvref_t<Result>>::value) {
                resolve(produce());
            } else {
                fulfill(produce());
            }
        } catch (...) {
            reject(std::current_exception());
        }
    }

    std::shared_ptr<detail::SettleGuard<T>> guard_;
};

// A value of type T (or, for Promise<void>, just completion) that becomes available later, or an error.
// Copies share one outcome. Handlers run on a chosen queue, the main queue unless one is given; they never
// run inside the call that adds them. A handler that throws rejects the promise it returns with that error;
// an error skips `then` handlers and reaches the next `catchError` or `recover`.
template <typename T> class Promise {
public:
    using ValueType = T;
    using Value = typename detail::StoredValue<T>::type;
    using ResolveFunction = typename detail::ResolveFunction<T>::type;
    using RejectFunction = std::function<void(std::exception_ptr)>;

    // Runs the executor at once with functions that settle the promise; an exception it throws rejects it.
    template <typename Executor>
    requires std::invocable<Executor&, ResolveFunction, RejectFunction>
    explicit Promise(Executor executor)
    {
        auto [promise, resolver] = pending();
        state_ = promise.state_;
        ResolveFunction resolve;
        if constexpr (std::is_void_v<T>) {
            resolve = [resolver = resolver] { resolver.fulfill(); };
        } else {
            resolve = [resolver = resolver](T value) { resolver.fulfill(std::move(value)); };
        }
        RejectFunction reject = [resolver = resolver](std::exception_ptr error) { resolver.reject(std::move(error)); };
        try {
            executor(std::move(resolve), std::move(reject));
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    }

    // A pending promise and the resolver that settles it.
    static std::pair<Promise, Resolver<T>> pending()
    {
        auto state = std::make_shared<detail::PromiseState<T>>();
        Promise promise(state);
        return { std::move(promise), Resolver<T>(std::make_shared<detail::SettleGuard<T>>(std::move(state))) };
    }

    static Promise resolved(Value value) requires(!std::is_void_v<T>)
    {
        auto state = std::make_shared<detail::PromiseState<T>>();
        state->fulfill(std::move(value));
        return Promise(std::move(state));
    }

    static Promise resolved() requires std::is_void_v<T>
    {
        auto state = std::make_shared<detail::PromiseState<T>>();
        state->fulfill(std::monostate {});
        return Promise(std::move(state));
    }

    static Promise rejected(std::exception_ptr error)
    {
        auto state = std::make_shared<detail::PromiseState<T>>();
        state->reject(std::move(error));
        return Promise(std::move(state));
    }

    template <typename E>
    requires(!std::same_as<std::remove_cvref_t<E>, std::exception_ptr>) static Promise rejected(E&& error)
    {
        return rejected(std::make_exception_ptr(std::forward<E>(error)));
    }

    [[nodiscard]] bool isPending() const { return state_->isPending(); }
    [[nodiscard]] bool isFulfilled() const { return state_->isFulfilled(); }
    [[nodiscard]] bool isRejected() const { return state_->isRejected(); }

    // Runs the handler with the value (or with nothing, if it takes nothing); its result (a value, nothing,
    // or a promise) settles the returned promise.
    template <typename F> auto then(F handler) const { return then(mainQueue(), std::move(handler)); }

    template <typename F> auto then(Queue& queue, F handler) const
    {
        using Result = typename detail::ValueHandlerResult<T, F>::type;
        using U = detail::UnwrappedType<Result>;
        auto [next, resolver] = Promise<U>::pending();
        auto shared = std::make_shared<F>(std::move(handler));
        state_->observe(
            [target = queue.retain(), shared, resolver = resolver](const std::shared_ptr<const State>& settled) {
                if (settled->isRejected()) {
                    resolver.reject(settled->error());
                    return;
                }
                target->async([shared, resolver, settled] {
                    resolver.settleWith([&]() -> Result {
                        if constexpr (detail::takesValue<T, F>) {
                            return (*shared)(settled->value());
                        } else {
                            return (*shared)();
                        }
                    });
                });
            });
        return next;
    }

    // Handles an error: every error, given as std::exception_ptr, or with E only errors of type E, given as
    // const E& (others pass on). The returned promise is fulfilled when there was no error or the handler
    // returned, and rejected when an error passed on or the handler threw.
    template <typename E = void, typename F> Promise<void> catchError(F handler) const
    {
        return catchError<E>(mainQueue(), std::move(handler));
    }

    template <typename E = void, typename F> Promise<void> catchError(Queue& queue, F handler) const
    {
        auto [next, resolver] = Promise<void>::pending();
        auto shared = std::make_shared<F>(std::move(handler));
        state_->observe(
            [target = queue.retain(), shared, resolver = resolver](const std::shared_ptr<const State>& settled) {
                if (!settled->isRejected()) {
                    resolver.fulfill();
                    return;
                }
                target->async([shared, resolver, settled] {
                    handleError<E>(settled->error(), resolver,
                        [&](const auto& error) { resolver.settleWith([&] { (*shared)(error); }); });
                });
            });
        return next;
    }

    // Turns an error (every error, or with E only errors of type E) into the handler's result: a value,
    // nothing for Promise<void>, or a promise to follow. A value passes through untouched.
    template <typename E = void, typename F> Promise recover(F handler) const
    {
        return recover<E>(mainQueue(), std::move(handler));
    }

    template <typename E = void, typename F> Promise recover(Queue& queue, F handler) const
    {
        using Result = typename detail::ErrorHandlerResult<E, F>::type;
        static_assert(std::is_same_v<detail::UnwrappedType<Result>, T>,
            "A recover handler returns the promise's value type or a promise of it");
        auto [next, resolver] = pending();
        auto shared = std::make_shared<F>(std::move(handler));
        state_->observe(
            [target = queue.retain(), shared, resolver = resolver](const std::shared_ptr<const State>& settled) {
                if (!settled->isRejected()) {
                    resolver.settleFrom(*settled);
                    return;
                }
                target->async([shared, resolver, settled] {
                    handleError<E>(settled->error(), resolver,
                        [&](const auto& error) { resolver.settleWith([&]() -> Result { return (*shared)(error); }); });
                });
            });
        return next;
    }

    // Runs the handler however the promise settles; the returned promise then settles the same way, or
    // with the handler's error if it throws.
    template <typename F> Promise finally(F handler) const { return finally(mainQueue(), std::move(handler)); }

    template <typename F> Promise finally(Queue& queue, F handler) const
    {
        auto [next, resolver] = pending();
        auto shared = std::make_shared<F>(std::move(handler));
        state_->observe(
            [target = queue.retain(), shared, resolver = resolver](const std::shared_ptr<const State>& settled) {
                target->async([shared, resolver, settled] {
                    try {
                        (*shared)();
                    } catch (...) {
                        resolver.reject(std::current_exception());
                        return;
                    }
                    resolver.settleFrom(*settled);
                });
            });
        return next;
    }

    // Passes the value on after the delay; an error passes on at once.
    Promise delay(std::chrono::milliseconds delay) const
    {
        auto [next, resolver] = pending();
        state_->observe([delay, resolver = resolver](const std::shared_ptr<const State>& settled) {
            if (settled->isRejected()) {
                resolver.settleFrom(*settled);
                return;
            }
            detail::runAfter(delay, [resolver, settled] { resolver.settleFrom(*settled); });
        });
        return next;
    }

    // Settles like this promise, or is rejected with PromiseError::timedOut if that takes longer than the limit.
    Promise timeout(std::chrono::milliseconds limit) const
    {
        auto [next, resolver] = pending();
        state_->observe(
            [resolver = resolver](const std::shared_ptr<const State>& settled) { resolver.settleFrom(*settled); });
        // The timer holds the promise weakly: a long limit keeps nothing alive once the promise has settled.
        detail::runAfter(limit, [weakState = std::weak_ptr<State>(next.state_)] {
            if (const auto state = weakState.lock()) {
                state->reject(std::make_exception_ptr(PromiseException(PromiseError::timedOut)));
            }
        });
        return next;
    }

    // Fulfilled with every value, in the order of the promises, once all are fulfilled (at once for none);
    // rejected with the first error.
    static Promise<detail::AllValue<T>> all(std::vector<Promise> promises)
    {
        using Result = detail::AllValue<T>;
        auto [next, resolver] = Promise<Result>::pending();
        if (promises.empty()) {
            if constexpr (std::is_void_v<T>) {
                resolver.fulfill();
            } else {
                resolver.fulfill(Result {});
            }
            return next;
        }
        struct Gathered {
            std::mutex mutex;
            std::vector<std::optional<Value>> values;
            std::size_t remaining;
        };
        auto gathered = std::make_shared<Gathered>();
        gathered->values.resize(promises.size());
        gathered->remaining = promises.size();
        for (std::size_t index = 0; index < promises.size(); ++index) {
            promises[index].state_->observe(
                [gathered, resolver = resolver, index](const std::shared_ptr<const State>& settled) {
                    if (settled->isRejected()) {
                        resolver.reject(settled->error());
                        return;
                    }
                    std::unique_lock lock(gathered->mutex);
                    gathered->values[index] = settled->value();
                    if (--gathered->remaining > 0) {
                        return;
                    }
                    if constexpr (std::is_void_v<T>) {
                        lock.unlock();
                        resolver.fulfill();
                    } else {
                        Result values;
                        values.reserve(gathered->values.size());
                        for (auto& value : gathered->values) {
                            values.push_back(std::move(*value));
                        }
                        lock.unlock();
                        resolver.fulfill(std::move(values));
                    }
                });
        }
        return next;
    }

    // Fulfilled with the first value; rejected with PromiseError::allRejected (carrying each error) when all
    // are rejected, or with PromiseError::noPromises when given none.
    static Promise any(std::vector<Promise> promises)
    {
        if (promises.empty()) {
            return rejected(PromiseException(PromiseError::noPromises));
        }
        auto [next, resolver] = pending();
        struct Gathered {
            std::mutex mutex;
            std::vector<std::exception_ptr> errors;
            std::size_t remaining;
        };
        auto gathered = std::make_shared<Gathered>();
        gathered->errors.resize(promises.size());
        gathered->remaining = promises.size();
        for (std::size_t index = 0; index < promises.size(); ++index) {
            promises[index].state_->observe(
                [gathered, resolver = resolver, index](const std::shared_ptr<const State>& settled) {
                    if (!settled->isRejected()) {
                        resolver.settleFrom(*settled);
                        return;
                    }
                    std::unique_lock lock(gathered->mutex);
                    gathered->errors[index] = settled->error();
                    if (--gathered->remaining == 0) {
                        auto errors = std::move(gathered->errors);
                        lock.unlock();
                        resolver.reject(PromiseException(PromiseError::allRejected, std::move(errors)));
                    }
                });
        }
        return next;
    }

    // Settles like the first promise to settle; rejected with PromiseError::noPromises when given none.
    static Promise race(std::vector<Promise> promises)
    {
        if (promises.empty()) {
            return rejected(PromiseException(PromiseError::noPromises));
        }
        auto [next, resolver] = pending();
        for (const auto& promise : promises) {
            promise.state_->observe(
                [resolver = resolver](const std::shared_ptr<const State>& settled) { resolver.settleFrom(*settled); });
        }
        return next;
    }

private:
    template <typename> friend class Promise;
    template <typename> friend class Resolver;
    friend struct detail::PromiseAccess;

    using State = detail::PromiseState<T>;

    explicit Promise(std::shared_ptr<State> state)
        : state_(std::move(state))
    {
    }

    // Calls onMatch with the error (as std::exception_ptr, or as const E& when it is an E); passes any
    // other error on to the resolver.
    template <typename E, typename U, typename OnMatch>
    static void handleError(const std::exception_ptr& error, const Resolver<U>& resolver, OnMatch&& onMatch)
    {
        if constexpr (std::is_void_v<E>) {
            onMatch(error);
        } else {
            try {
                std::rethrow_exception(error);
            } catch (const E& matched) {
                onMatch(matched);
            } catch (...) {
                resolver.reject(error);
            }
        }
    }

    std::shared_ptr<State> state_;
};

template <typename T> void Resolver<T>::resolve(const Promise<T>& other) const
{
    other.state_->observe([resolver = *this](const std::shared_ptr<const detail::PromiseState<T>>& settled) {
        resolver.settleFrom(*settled);
    });
}

namespace detail {

struct PromiseAccess {
    template <typename T> static const std::shared_ptr<PromiseState<T>>& state(const Promise<T>& promise)
    {
        return promise.state_;
    }
};

} // namespace detail

// Fulfilled with the values of promises of different types, in their order (std::monostate for a
// Promise<void>), once all are fulfilled; rejected with the first error.
template <typename... Ts> Promise<std::tuple<typename Promise<Ts>::Value...>> whenAll(const Promise<Ts>&... promises)
{
    using Values = std::tuple<typename Promise<Ts>::Value...>;
    // Named variables rather than a structured binding: the nested lambdas below refer to the resolver.
    auto pending = Promise<Values>::pending();
    auto next = std::move(pending.first);
    auto resolver = std::move(pending.second);
    if constexpr (sizeof...(Ts) == 0) {
        resolver.fulfill(Values {});
    } else {
        struct Gathered {
            std::mutex mutex;
            std::tuple<std::optional<typename Promise<Ts>::Value>...> values;
            std::size_t remaining = sizeof...(Ts);
        };
        auto gathered = std::make_shared<Gathered>();
        const auto observe = [&]<std::size_t index, typename T>(
                                 std::integral_constant<std::size_t, index>, const Promise<T>& promise) {
            detail::PromiseAccess::state(promise)->observe(
                [gathered, resolver](const std::shared_ptr<const detail::PromiseState<T>>& settled) {
                    if (settled->isRejected()) {
                        resolver.reject(settled->error());
                        return;
                    }
                    std::unique_lock lock(gathered->mutex);
                    std::get<index>(gathered->values) = settled->value();
                    if (--gathered->remaining > 0) {
                        return;
                    }
                    auto values
                        = std::apply([](auto&... value) { return Values(std::move(*value)...); }, gathered->values);
                    lock.unlock();
                    resolver.fulfill(std::move(values));
                });
        };
        [&]<std::size_t... indexes>(std::index_sequence<indexes...>)
        {
            (observe(std::integral_constant<std::size_t, indexes>(), promises), ...);
        }
        (std::index_sequence_for<Ts...>());
    }
    return next;
}

// A promise fulfilled once the delay has passed.
inline Promise<void> delay(std::chrono::milliseconds delay)
{
    auto [promise, resolver] = Promise<void>::pending();
    detail::runAfter(delay, [resolver = resolver] { resolver.fulfill(); });
    return promise;
}

} // namespace platform::async
