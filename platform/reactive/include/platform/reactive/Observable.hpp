#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observer.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::async {
class Queue;
} // namespace platform::async

namespace platform::reactive {

template <class T> class Observable;
template <class T> class ConnectableObservable;

namespace detail {
template <class F, class... Args> using ResultOf = std::decay_t<std::invoke_result_t<F&, const Args&...>>;

template <class O> struct ObservableElement;
template <class U> struct ObservableElement<Observable<U>> {
    using type = U;
};
template <class F, class T> using InnerElementOf = typename ObservableElement<ResultOf<F, T>>::type;
} // namespace detail

// A stream of values ending with at most one error or completion. An Observable is a cheap value: copies
// share one subscribe function, and each subscribe runs it anew (cold) unless the source is a subject or a
// shared stream. Delivery is synchronous on the thread on which the source emits, except for the time-based
// operators and observeOn. Sources keep their observers; the disposables of subscriptions refer to their
// sources weakly, so dropping a stream never leaks a cycle.
template <class T> class Observable {
public:
    using Element = T;
    using SubscribeFunction = std::function<Disposable(Observer<T>)>;

    // `subscribe` delivers events to the observer and returns what ends the subscription.
    static Observable create(SubscribeFunction subscribe)
    {
        return Observable(std::make_shared<const SubscribeFunction>(std::move(subscribe)));
    }

    static Observable just(T value);
    static Observable empty();
    static Observable never();
    static Observable error(std::exception_ptr error);
    // Subscribes in list order; completes when all have completed; the first error ends it.
    static Observable merge(std::vector<Observable> sources);
    // The combination of the latest values of two or three streams, once each has emitted.
    template <class A, class B, class F>
    static Observable combineLatest(const Observable<A>& a, const Observable<B>& b, F combine);
    template <class A, class B, class C, class F>
    static Observable combineLatest(const Observable<A>& a, const Observable<B>& b, const Observable<C>& c, F combine);

    Disposable subscribe(Observer<T> observer) const
    {
        const Disposable upstream = (*subscribe_)(observer);
        if (observer.isStopped()) {
            // Ended while subscribing: release the source's resources now.
            upstream.dispose();
            Disposable ended;
            ended.dispose();
            return ended;
        }
        return Disposable::create([stop = observer.stopHandle(), upstream] {
            // Stop first, so nothing is delivered while the source lets go.
            stop.dispose();
            upstream.dispose();
        });
    }

    Disposable subscribe(typename Observer<T>::NextHandler onNext, typename Observer<T>::ErrorHandler onError = {},
        typename Observer<T>::CompletedHandler onCompleted = {}) const
    {
        return subscribe(Observer<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    template <class F> Observable<detail::ResultOf<F, T>> map(F transform) const;
    template <class P> Observable filter(P predicate) const;
    // Emits each new accumulated value, starting from `seed`.
    template <class A, class F> Observable<A> scan(A seed, F accumulate) const;
    // Subscribes to every inner stream and merges their values; completes when the source and all inner
    // streams have completed.
    template <class F> Observable<detail::InnerElementOf<F, T>> flatMap(F makeInner) const;
    // Follows only the inner stream of the latest source value, ending the previous one.
    template <class F> Observable<detail::InnerElementOf<F, T>> flatMapLatest(F makeInner) const;
    Observable distinctUntilChanged() const;
    template <class Equal> Observable distinctUntilChanged(Equal equal) const;
    Observable take(std::int64_t count) const;
    // Mirrors this stream until `other` emits a value, then completes.
    template <class U> Observable takeUntil(const Observable<U>& other) const;
    Observable skip(std::int64_t count) const;
    Observable startWith(T value) const;
    // Combines each value with the latest value of `other`; values before `other` has emitted are dropped.
    template <class U, class F>
    Observable<detail::ResultOf<F, T, U>> withLatestFrom(const Observable<U>& other, F combine) const;
    template <class U> Observable<U> withLatestFrom(const Observable<U>& other) const;
    // Runs `action` for each value before passing it on.
    template <class F> Observable doOnNext(F action) const;

    // Emits a value once `dueTime` has passed without a newer one; timed on the main queue. Completion
    // first emits a pending value.
    Observable debounce(std::chrono::milliseconds dueTime) const;
    // Emits the first value at once and then at most one value per `period`: the latest one that arrived
    // in the period, at its end; timed on the main queue.
    Observable throttle(std::chrono::milliseconds period) const;
    // Delivers every event through `queue`, in order. The queue must outlive the subscription.
    Observable observeOn(async::Queue& queue) const;

    // A stream that subscribes to this one once connected and replays the last `bufferSize` values.
    ConnectableObservable<T> replay(std::size_t bufferSize) const;
    // One upstream subscription shared by all subscribers while there is at least one; no replay.
    Observable share() const;
    Observable asObservable() const { return *this; }

private:
    explicit Observable(std::shared_ptr<const SubscribeFunction> subscribe)
        : subscribe_(std::move(subscribe))
    {
    }

    std::shared_ptr<const SubscribeFunction> subscribe_;
};

// The latest values of all sources as a tuple, once each has emitted.
template <class... S> Observable<std::tuple<S...>> combineLatest(const Observable<S>&... sources);
// The latest values of all sources in list order, once each has emitted.
template <class T> Observable<std::vector<T>> combineLatest(std::vector<Observable<T>> sources);

} // namespace platform::reactive

#include <platform/reactive/detail/Linked.hpp>

#include <platform/reactive/detail/CombiningOperators.hpp>
#include <platform/reactive/detail/CreationOperators.hpp>
#include <platform/reactive/detail/FilteringOperators.hpp>
#include <platform/reactive/detail/SharingOperators.hpp>
#include <platform/reactive/detail/TimeOperators.hpp>
#include <platform/reactive/detail/TransformOperators.hpp>
