#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/EmissionQueue.hpp>
#include <platform/reactive/detail/Linked.hpp>

#include <functional>
#include <optional>

namespace platform::reactive {

template <class T> template <class F> Observable<detail::ResultOf<F, T>> Observable<T>::map(F transform) const
{
    using U = detail::ResultOf<F, T>;
    return Observable<U>::create([source = *this, transform = std::move(transform)](Observer<U> down) {
        return detail::subscribeLinked(source, [&](const CompositeDisposable& upstream) {
            return Observer<T>(
                [down, upstream, transform](const T& value) {
                    std::optional<U> mapped;
                    if (detail::invokeGuarded(down, upstream, [&] { mapped.emplace(std::invoke(transform, value)); })) {
                        down.onNext(*mapped);
                    }
                },
                detail::forwardError(down), detail::forwardCompleted(down));
        });
    });
}

template <class T> template <class A, class F> Observable<A> Observable<T>::scan(A seed, F accumulate) const
{
    return Observable<A>::create(
        [source = *this, seed = std::move(seed), accumulate = std::move(accumulate)](Observer<A> down) {
            auto accumulated = std::make_shared<A>(seed);
            return detail::subscribeLinked(source, [&](const CompositeDisposable& upstream) {
                return Observer<T>(
                    [down, upstream, accumulate, accumulated](const T& value) {
                        std::optional<A> next;
                        if (!detail::invokeGuarded(down, upstream,
                                [&] { next.emplace(std::invoke(accumulate, std::as_const(*accumulated), value)); })) {
                            return;
                        }
                        // Stored before emitting, so a value that arrives re-entrantly builds on this one.
                        *accumulated = std::move(*next);
                        down.onNext(*accumulated);
                    },
                    detail::forwardError(down), detail::forwardCompleted(down));
            });
        });
}

template <class T> template <class F> Observable<T> Observable<T>::doOnNext(F action) const
{
    return create([source = *this, action = std::move(action)](Observer<T> down) {
        return detail::subscribeLinked(source, [&](const CompositeDisposable& upstream) {
            return Observer<T>(
                [down, upstream, action](const T& value) {
                    if (detail::invokeGuarded(down, upstream, [&] { std::invoke(action, value); })) {
                        down.onNext(value);
                    }
                },
                detail::forwardError(down), detail::forwardCompleted(down));
        });
    });
}

template <class T> Observable<T> Observable<T>::startWith(T value) const
{
    return create([source = *this, value = std::move(value)](Observer<T> down) {
        down.onNext(value);
        if (down.isStopped()) {
            return Disposable::empty();
        }
        return source.subscribe(down);
    });
}

namespace detail {
// The shared state of one flatMap subscription. All events go through one queue, so the counters need no
// lock and the downstream sees one event at a time.
template <class U> struct FlatMapState {
    explicit FlatMapState(Observer<U> down)
        : down(std::move(down))
    {
    }

    Observer<U> down;
    EmissionQueue queue;
    CompositeDisposable subscriptions;
    std::int64_t active = 1; // the source plus the running inner streams

    void fail(std::exception_ptr error)
    {
        down.onError(std::move(error));
        subscriptions.dispose();
    }

    void finishOne()
    {
        if (--active == 0) {
            down.onCompleted();
            subscriptions.dispose();
        }
    }
};

// The shared state of one flatMapLatest subscription; inner events of a replaced inner stream are ignored.
template <class U> struct FlatMapLatestState {
    explicit FlatMapLatestState(Observer<U> down)
        : down(std::move(down))
    {
    }

    Observer<U> down;
    EmissionQueue queue;
    CompositeDisposable subscriptions;
    SerialDisposable inner;
    std::uint64_t currentInner = 0;
    bool innerRunning = false;
    bool sourceDone = false;

    void fail(std::exception_ptr error)
    {
        down.onError(std::move(error));
        subscriptions.dispose();
        inner.dispose();
    }

    void completeIfDone()
    {
        if (sourceDone && !innerRunning) {
            down.onCompleted();
            subscriptions.dispose();
            inner.dispose();
        }
    }
};

// The source of a flatMap or flatMapLatest, on the state's queue: every value still wanted becomes an inner
// stream handed to `take`; a `makeInner` that throws fails the whole, and the source's end goes to `finish`.
template <class U, class T, class State, class F, class Take, class Finish>
void subscribeOuter(const Observable<T>& source, const std::shared_ptr<State>& state, const F& makeInner,
    const Take& take, const Finish& finish)
{
    const SerialDisposable outer;
    state->subscriptions.add(outer.asDisposable());
    outer.set(source.subscribe(
        [state, makeInner, take](const T& value) {
            state->queue.post([state, makeInner, take, value] {
                if (state->down.isStopped()) {
                    return;
                }
                std::optional<Observable<U>> inner;
                try {
                    inner.emplace(std::invoke(makeInner, value));
                } catch (...) {
                    state->fail(std::current_exception());
                    return;
                }
                take(*inner);
            });
        },
        [state](std::exception_ptr error) { state->queue.post([state, error] { state->fail(error); }); },
        [state, finish] { state->queue.post([state, finish] { finish(*state); }); }));
}
} // namespace detail

template <class T> template <class F> Observable<detail::InnerElementOf<F, T>> Observable<T>::flatMap(F makeInner) const
{
    using U = detail::InnerElementOf<F, T>;
    return Observable<U>::create([source = *this, makeInner = std::move(makeInner)](Observer<U> down) {
        auto state = std::make_shared<detail::FlatMapState<U>>(down);
        const auto subscribeInner = [state](const Observable<U>& inner) {
            const SerialDisposable slot;
            const auto key = state->subscriptions.add(slot.asDisposable());
            if (!key) {
                return;
            }
            ++state->active;
            slot.set(inner.subscribe(
                [state](const U& value) { state->queue.post([state, value] { state->down.onNext(value); }); },
                [state](std::exception_ptr error) { state->queue.post([state, error] { state->fail(error); }); },
                [state, key = *key] {
                    state->queue.post([state, key] {
                        state->subscriptions.remove(key);
                        state->finishOne();
                    });
                }));
        };
        detail::subscribeOuter<U>(
            source, state, makeInner, subscribeInner, [](detail::FlatMapState<U>& done) { done.finishOne(); });
        return state->subscriptions.asDisposable();
    });
}

template <class T>
template <class F>
Observable<detail::InnerElementOf<F, T>> Observable<T>::flatMapLatest(F makeInner) const
{
    using U = detail::InnerElementOf<F, T>;
    return Observable<U>::create([source = *this, makeInner = std::move(makeInner)](Observer<U> down) {
        auto state = std::make_shared<detail::FlatMapLatestState<U>>(down);
        const auto follow = [state](const Observable<U>& inner) {
            const auto id = ++state->currentInner;
            state->innerRunning = true;
            // Ends the previous inner stream before the new one can emit.
            const SerialDisposable slot;
            state->inner.set(slot.asDisposable());
            slot.set(inner.subscribe(
                [state, id](const U& value) {
                    state->queue.post([state, id, value] {
                        if (id == state->currentInner) {
                            state->down.onNext(value);
                        }
                    });
                },
                [state, id](std::exception_ptr error) {
                    state->queue.post([state, id, error] {
                        if (id == state->currentInner) {
                            state->fail(error);
                        }
                    });
                },
                [state, id] {
                    state->queue.post([state, id] {
                        if (id == state->currentInner) {
                            state->innerRunning = false;
                            state->completeIfDone();
                        }
                    });
                }));
        };
        detail::subscribeOuter<U>(source, state, makeInner, follow, [](detail::FlatMapLatestState<U>& done) {
            done.sourceDone = true;
            done.completeIfDone();
        });
        auto subscriptions = state->subscriptions;
        auto inner = state->inner;
        return Disposable::create([subscriptions, inner] {
            subscriptions.dispose();
            inner.dispose();
        });
    });
}

} // namespace platform::reactive
