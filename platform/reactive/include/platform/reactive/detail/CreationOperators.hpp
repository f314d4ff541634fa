#pragma once

#include <platform/reactive/Observable.hpp>

namespace platform::reactive {

template <class T> Observable<T> Observable<T>::just(T value)
{
    return create([value = std::move(value)](Observer<T> observer) {
        observer.onNext(value);
        observer.onCompleted();
        return Disposable::empty();
    });
}

template <class T> Observable<T> Observable<T>::empty()
{
    return create([](Observer<T> observer) {
        observer.onCompleted();
        return Disposable::empty();
    });
}

template <class T> Observable<T> Observable<T>::never()
{
    return create([](const Observer<T>&) { return Disposable::empty(); });
}

template <class T> Observable<T> Observable<T>::error(std::exception_ptr error)
{
    return create([error = std::move(error)](Observer<T> observer) {
        observer.onError(error);
        return Disposable::empty();
    });
}

} // namespace platform::reactive
