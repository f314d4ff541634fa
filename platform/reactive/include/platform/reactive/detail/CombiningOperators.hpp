#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/EmissionQueue.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::reactive {

namespace detail {
// What every operator over several sources shares: one queue that serialises all sources' events and the
// subscriptions to end together.
template <class Out> struct MultiSourceState {
    explicit MultiSourceState(Observer<Out> down)
        : down(std::move(down))
    {
    }

    Observer<Out> down;
    EmissionQueue queue;
    CompositeDisposable subscriptions;

    void fail(std::exception_ptr error)
    {
        down.onError(std::move(error));
        subscriptions.dispose();
    }

    void complete()
    {
        down.onCompleted();
        subscriptions.dispose();
    }

    // Subscribes to a source; its events run as queued work on this state.
    template <class S, class OnNext, class OnCompleted>
    void attach(const std::shared_ptr<MultiSourceState>& self, const Observable<S>& source, OnNext onNext,
        OnCompleted onCompleted)
    {
        const SerialDisposable slot;
        if (!subscriptions.add(slot.asDisposable())) {
            return;
        }
        slot.set(
            source.subscribe([self, onNext](const S& value) { self->queue.post([value, onNext] { onNext(value); }); },
                [self](std::exception_ptr error) { self->queue.post([self, error] { self->fail(error); }); },
                [self, onCompleted] { self->queue.post(onCompleted); }));
    }
};

template <class... S, std::size_t... I>
Observable<std::tuple<S...>> combineLatestTuple(std::tuple<Observable<S>...> sources, std::index_sequence<I...>)
{
    using Out = std::tuple<S...>;
    return Observable<Out>::create([sources = std::move(sources)](Observer<Out> down) {
        struct State : MultiSourceState<Out> {
            using MultiSourceState<Out>::MultiSourceState;
            std::tuple<std::optional<S>...> latest;
            std::size_t completed = 0;

            bool allPresent() const { return (std::get<I>(latest).has_value() && ...); }
        };
        auto state = std::make_shared<State>(down);
        const std::shared_ptr<MultiSourceState<Out>> base = state;
        (state->attach(
             base, std::get<I>(sources),
             [state](const S& value) {
                 std::get<I>(state->latest) = value;
                 if (state->allPresent()) {
                     state->down.onNext(Out(*std::get<I>(state->latest)...));
                 }
             },
             [state] {
                 // A source that ends without a value means no combination can ever be made.
                 if (++state->completed == sizeof...(S) || !std::get<I>(state->latest).has_value()) {
                     state->complete();
                 }
             }),
            ...);
        return state->subscriptions.asDisposable();
    });
}
} // namespace detail

template <class... S> Observable<std::tuple<S...>> combineLatest(const Observable<S>&... sources)
{
    return detail::combineLatestTuple<S...>(std::tuple<Observable<S>...>(sources...), std::index_sequence_for<S...>());
}

template <class T> Observable<std::vector<T>> combineLatest(std::vector<Observable<T>> sources)
{
    using Out = std::vector<T>;
    return Observable<Out>::create([sources = std::move(sources)](Observer<Out> down) {
        if (sources.empty()) {
            down.onCompleted();
            return Disposable::empty();
        }
        struct State : detail::MultiSourceState<Out> {
            using detail::MultiSourceState<Out>::MultiSourceState;
            std::vector<std::optional<T>> latest;
            std::size_t present = 0;
            std::size_t completed = 0;
        };
        auto state = std::make_shared<State>(down);
        state->latest.resize(sources.size());
        const std::shared_ptr<detail::MultiSourceState<Out>> base = state;
        for (std::size_t index = 0; index < sources.size(); ++index) {
            state->attach(
                base, sources[index],
                [state, index](const T& value) {
                    if (!state->latest[index].has_value()) {
                        ++state->present;
                    }
                    state->latest[index] = value;
                    if (state->present == state->latest.size()) {
                        Out values;
                        values.reserve(state->latest.size());
                        for (const auto& latest : state->latest) {
                            values.push_back(*latest);
                        }
                        state->down.onNext(values);
                    }
                },
                [state, index] {
                    if (++state->completed == state->latest.size() || !state->latest[index].has_value()) {
                        state->complete();
                    }
                });
        }
        return state->subscriptions.asDisposable();
    });
}

template <class T>
template <class A, class B, class F>
Observable<T> Observable<T>::combineLatest(const Observable<A>& a, const Observable<B>& b, F combine)
{
    return reactive::combineLatest(a, b).map(
        [combine = std::move(combine)](const std::tuple<A, B>& values) -> T { return std::apply(combine, values); });
}

template <class T>
template <class A, class B, class C, class F>
Observable<T> Observable<T>::combineLatest(
    const Observable<A>& a, const Observable<B>& b, const Observable<C>& c, F combine)
{
    return reactive::combineLatest(a, b, c).map(
        [combine = std::move(combine)](const std::tuple<A, B, C>& values) -> T { return std::apply(combine, values); });
}

template <class T> Observable<T> Observable<T>::merge(std::vector<Observable> sources)
{
    return create([sources = std::move(sources)](Observer<T> down) {
        if (sources.empty()) {
            down.onCompleted();
            return Disposable::empty();
        }
        struct State : detail::MultiSourceState<T> {
            using detail::MultiSourceState<T>::MultiSourceState;
            std::size_t completed = 0;
            std::size_t count = 0;
        };
        auto state = std::make_shared<State>(down);
        state->count = sources.size();
        const std::shared_ptr<detail::MultiSourceState<T>> base = state;
        for (const auto& source : sources) {
            state->attach(
                base, source, [state](const T& value) { state->down.onNext(value); },
                [state] {
                    if (++state->completed == state->count) {
                        state->complete();
                    }
                });
        }
        return state->subscriptions.asDisposable();
    });
}

template <class T>
template <class U, class F>
Observable<detail::ResultOf<F, T, U>> Observable<T>::withLatestFrom(const Observable<U>& other, F combine) const
{
    using Out = detail::ResultOf<F, T, U>;
    return Observable<Out>::create([source = *this, other, combine = std::move(combine)](Observer<Out> down) {
        struct State : detail::MultiSourceState<Out> {
            using detail::MultiSourceState<Out>::MultiSourceState;
            std::optional<U> latest;
        };
        auto state = std::make_shared<State>(down);
        const std::shared_ptr<detail::MultiSourceState<Out>> base = state;
        // The other stream first, so that a value it has at once pairs with the first source value.
        state->attach(
            base, other, [state](const U& value) { state->latest = value; }, [] {});
        state->attach(
            base, source,
            [state, combine](const T& value) {
                if (!state->latest) {
                    return;
                }
                std::optional<Out> combined;
                try {
                    combined.emplace(std::invoke(combine, value, *state->latest));
                } catch (...) {
                    state->fail(std::current_exception());
                    return;
                }
                state->down.onNext(*combined);
            },
            [state] { state->complete(); });
        return state->subscriptions.asDisposable();
    });
}

template <class T> template <class U> Observable<U> Observable<T>::withLatestFrom(const Observable<U>& other) const
{
    return withLatestFrom(other, [](const T&, const U& latest) { return latest; });
}

} // namespace platform::reactive
