#pragma once

#include <platform/reactive/Observable.hpp>

#include <exception>

namespace platform::reactive::detail {

// Subscribes an operator's observer to its source. `makeObserver` receives the handle of the upstream
// subscription, so that the operator can end it early (take, a throwing user function), even while the source
// is still emitting inside subscribe; the returned disposable ends it as well. The handle refers to the
// observer only weakly, so no cycle forms.
template <class T, class MakeObserver>
Disposable subscribeLinked(const Observable<T>& source, MakeObserver makeObserver)
{
    const CompositeDisposable upstream;
    const Observer<T> observer = makeObserver(upstream);
    upstream.add(observer.stopHandle());
    upstream.add(source.subscribe(observer));
    return upstream.asDisposable();
}

// Runs a user function of an operator; if it throws, the downstream ends with that error and the upstream
// subscription is ended. Returns whether the function returned normally.
template <class U, class F>
bool invokeGuarded(const Observer<U>& down, const CompositeDisposable& upstream, F&& function)
{
    try {
        function();
        return true;
    } catch (...) {
        down.onError(std::current_exception());
        upstream.dispose();
        return false;
    }
}

// Forwards the terminal events of an operator's upstream to its downstream.
template <class U> auto forwardError(const Observer<U>& down)
{
    return [down](std::exception_ptr error) { down.onError(std::move(error)); };
}

template <class U> auto forwardCompleted(const Observer<U>& down)
{
    return [down] { down.onCompleted(); };
}

} // namespace platform::reactive::detail
