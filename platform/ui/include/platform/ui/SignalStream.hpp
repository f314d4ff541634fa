#pragma once

#include <platform/reactive/Observable.hpp>

#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>

namespace platform::ui {

// A stream of a Qt signal's emissions, each turned into a value by `transform` (called with the signal's
// arguments). Every subscription makes its own connection and ends it when disposed. The sender is held
// weakly: when it is destroyed the stream completes; subscribing after that completes at once.
template <class T, class Sender, class SignalOwner, class... Args, class Transform>
requires std::is_base_of_v<SignalOwner, Sender> && std::is_invocable_r_v<T, const Transform&, const Args&...>
    reactive::Observable<T> signalStream(Sender* sender, void (SignalOwner::*signal)(Args...), Transform transform)
{
    return reactive::Observable<T>::create(
        [weakSender = QPointer<Sender>(sender), signal, transform](reactive::Observer<T> observer) {
            if (weakSender.isNull()) {
                observer.onCompleted();
                return reactive::Disposable::empty();
            }
            const QMetaObject::Connection forwarding = QObject::connect(weakSender.data(), signal,
                [observer, transform](Args... args) { observer.onNext(std::invoke(transform, args...)); });
            const QMetaObject::Connection completion
                = QObject::connect(weakSender.data(), &QObject::destroyed, [observer] { observer.onCompleted(); });
            return reactive::Disposable::create([forwarding, completion] {
                QObject::disconnect(forwarding);
                QObject::disconnect(completion);
            });
        });
}

// The stream of a signal whose arguments carry nothing of interest.
template <class Sender, class SignalOwner, class... Args>
requires std::is_base_of_v<SignalOwner, Sender> reactive::Observable<reactive::Unit> signalStream(
    Sender* sender, void (SignalOwner::*signal)(Args...))
{
    return signalStream<reactive::Unit>(sender, signal, [](const Args&...) { return reactive::Unit {}; });
}

} // namespace platform::ui
