#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/SubjectCore.hpp>

#include <cstddef>
#include <memory>

namespace platform::reactive {

namespace detail {
// What the three subjects share. Copies of a subject are handles to the same subject.
template <class T> class SubjectHandle {
public:
    void onNext(const T& value) const { core_->onNext(value); }
    void onError(std::exception_ptr error) const { core_->onError(std::move(error)); }
    void onCompleted() const { core_->onCompleted(); }

    Observable<T> asObservable() const
    {
        return Observable<T>::create([core = core_](Observer<T> observer) { return core->subscribe(observer); });
    }

    // An observer that feeds this subject, for subscribing it to another stream.
    Observer<T> asObserver() const { return core_->asObserver(); }

    Disposable subscribe(typename Observer<T>::NextHandler onNext, typename Observer<T>::ErrorHandler onError = {},
        typename Observer<T>::CompletedHandler onCompleted = {}) const
    {
        return asObservable().subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

    bool hasObservers() const { return core_->hasObservers(); }
    bool hasEnded() const { return core_->hasEnded(); }

protected:
    explicit SubjectHandle(std::shared_ptr<SubjectCore<T>> core)
        : core_(std::move(core))
    {
    }

    std::shared_ptr<SubjectCore<T>> core_;
};
} // namespace detail

// Passes each event to the observers subscribed at that moment.
template <class T> class PublishSubject : public detail::SubjectHandle<T> {
public:
    PublishSubject()
        : detail::SubjectHandle<T>(std::make_shared<detail::SubjectCore<T>>(0, false))
    {
    }
};

// Holds a current value, which every new observer receives first. Events emitted from inside a delivery are
// delivered after it, and value() changes when they are delivered.
template <class T> class BehaviorSubject : public detail::SubjectHandle<T> {
public:
    explicit BehaviorSubject(T initial)
        : detail::SubjectHandle<T>(std::make_shared<detail::SubjectCore<T>>(1, false))
    {
        this->core_->seed(std::move(initial));
    }

    T value() const { return this->core_->latest(); }
};

// Replays the last `bufferSize` values to every new observer, also after the end.
template <class T> class ReplaySubject : public detail::SubjectHandle<T> {
public:
    explicit ReplaySubject(std::size_t bufferSize)
        : detail::SubjectHandle<T>(std::make_shared<detail::SubjectCore<T>>(bufferSize, true))
    {
    }
};

} // namespace platform::reactive
