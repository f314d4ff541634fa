#pragma once

#include <platform/reactive/Subjects.hpp>

namespace platform::reactive {

// A publish subject that never ends: it only accepts values.
template <class T> class PublishRelay {
public:
    void accept(const T& value) const { subject_.onNext(value); }
    Observable<T> asObservable() const { return subject_.asObservable(); }
    Disposable subscribe(typename Observer<T>::NextHandler onNext) const
    {
        return subject_.subscribe(std::move(onNext));
    }

private:
    PublishSubject<T> subject_;
};

// A behavior subject that never ends: it holds a current value and only accepts new ones.
template <class T> class BehaviorRelay {
public:
    explicit BehaviorRelay(T initial)
        : subject_(std::move(initial))
    {
    }

    void accept(const T& value) const { subject_.onNext(value); }
    T value() const { return subject_.value(); }
    Observable<T> asObservable() const { return subject_.asObservable(); }
    Disposable subscribe(typename Observer<T>::NextHandler onNext) const
    {
        return subject_.subscribe(std::move(onNext));
    }

private:
    BehaviorSubject<T> subject_;
};

} // namespace platform::reactive
