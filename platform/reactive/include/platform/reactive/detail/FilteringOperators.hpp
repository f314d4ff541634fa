#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/EmissionQueue.hpp>
#include <platform/reactive/detail/Linked.hpp>

#include <functional>
#include <optional>

namespace platform::reactive {

template <class T> template <class P> Observable<T> Observable<T>::filter(P predicate) const
{
    return create([source = *this, predicate = std::move(predicate)](Observer<T> down) {
        return detail::subscribeLinked(source, [&](const CompositeDisposable& upstream) {
            return Observer<T>(
                [down, upstream, predicate](const T& value) {
                    bool passes = false;
                    if (detail::invokeGuarded(down, upstream, [&] { passes = std::invoke(predicate, value); })
                        && passes) {
                        down.onNext(value);
                    }
                },
                detail::forwardError(down), detail::forwardCompleted(down));
        });
    });
}

template <class T> Observable<T> Observable<T>::distinctUntilChanged() const
{
    return distinctUntilChanged(std::equal_to<T>());
}

template <class T> template <class Equal> Observable<T> Observable<T>::distinctUntilChanged(Equal equal) const
{
    return create([source = *this, equal = std::move(equal)](Observer<T> down) {
        auto last = std::make_shared<std::optional<T>>();
        return detail::subscribeLinked(source, [&](const CompositeDisposable& upstream) {
            return Observer<T>(
                [down, upstream, equal, last](const T& value) {
                    bool same = false;
                    if (!detail::invokeGuarded(
                            down, upstream, [&] { same = last->has_value() && std::invoke(equal, **last, value); })) {
                        return;
                    }
                    if (!same) {
                        *last = value;
                        down.onNext(value);
                    }
                },
                detail::forwardError(down), detail::forwardCompleted(down));
        });
    });
}

template <class T> Observable<T> Observable<T>::take(std::int64_t count) const
{
    return create([source = *this, count](Observer<T> down) {
        if (count <= 0) {
            down.onCompleted();
            return Disposable::empty();
        }
        auto remaining = std::make_shared<std::int64_t>(count);
        return detail::subscribeLinked(source, [&](const CompositeDisposable& upstream) {
            return Observer<T>(
                [down, upstream, remaining](const T& value) {
                    if (*remaining <= 0) {
                        return;
                    }
                    --*remaining;
                    down.onNext(value);
                    if (*remaining == 0) {
                        down.onCompleted();
                        upstream.dispose();
                    }
                },
                detail::forwardError(down), detail::forwardCompleted(down));
        });
    });
}

template <class T> Observable<T> Observable<T>::skip(std::int64_t count) const
{
    return create([source = *this, count](Observer<T> down) {
        auto remaining = std::make_shared<std::int64_t>(count);
        return source.subscribe(Observer<T>(
            [down, remaining](const T& value) {
                if (*remaining > 0) {
                    --*remaining;
                    return;
                }
                down.onNext(value);
            },
            detail::forwardError(down), detail::forwardCompleted(down)));
    });
}

template <class T> template <class U> Observable<T> Observable<T>::takeUntil(const Observable<U>& other) const
{
    return create([source = *this, other](Observer<T> down) {
        struct State {
            detail::EmissionQueue queue;
            CompositeDisposable subscriptions;
        };
        auto state = std::make_shared<State>();
        const auto fail = [state, down](std::exception_ptr error) {
            state->queue.post([state, down, error] {
                down.onError(error);
                state->subscriptions.dispose();
            });
        };
        const auto complete = [state, down] {
            state->queue.post([state, down] {
                down.onCompleted();
                state->subscriptions.dispose();
            });
        };
        // The trigger is subscribed first, so one that fires at once lets no value through.
        const SerialDisposable trigger;
        state->subscriptions.add(trigger.asDisposable());
        trigger.set(other.subscribe([complete](const U&) { complete(); }, fail));
        const SerialDisposable main;
        state->subscriptions.add(main.asDisposable());
        main.set(source.subscribe(
            [state, down](const T& value) { state->queue.post([down, value] { down.onNext(value); }); }, fail,
            complete));
        return state->subscriptions.asDisposable();
    });
}

} // namespace platform::reactive
