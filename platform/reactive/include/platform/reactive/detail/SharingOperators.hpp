#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/SubjectCore.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::reactive {

// A stream whose subscribers share one subscription to the source, made by connect(); until then they
// receive only what the replay buffer holds. Copies share the same connection.
template <class T> class ConnectableObservable {
public:
    ConnectableObservable(Observable<T> source, std::size_t bufferSize)
        : state_(std::make_shared<State>(std::move(source), bufferSize))
    {
    }

    // Subscribes to the source, once: while connected, a second call returns the same connection.
    Disposable connect() const
    {
        SerialDisposable connection;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->connection && !state_->connection->isDisposed()) {
                return state_->connection->asDisposable();
            }
            state_->connection = connection;
        }
        // Subscribed outside the lock: the source may emit at once, and an observer may call connect().
        connection.set(state_->source.subscribe(state_->subject->asObserver()));
        return connection.asDisposable();
    }

    Observable<T> asObservable() const
    {
        return Observable<T>::create(
            [subject = state_->subject](Observer<T> observer) { return subject->subscribe(observer); });
    }

    Disposable subscribe(typename Observer<T>::NextHandler onNext, typename Observer<T>::ErrorHandler onError = {},
        typename Observer<T>::CompletedHandler onCompleted = {}) const
    {
        return asObservable().subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

private:
    struct State {
        State(Observable<T> source, std::size_t bufferSize)
            : source(std::move(source))
            , subject(std::make_shared<detail::SubjectCore<T>>(bufferSize, true))
        {
        }

        Observable<T> source;
        std::shared_ptr<detail::SubjectCore<T>> subject;
        std::mutex mutex;
        std::optional<SerialDisposable> connection;
    };

    std::shared_ptr<State> state_;
};

template <class T> ConnectableObservable<T> Observable<T>::replay(std::size_t bufferSize) const
{
    return ConnectableObservable<T>(*this, bufferSize);
}

template <class T> Observable<T> Observable<T>::share() const
{
    // Each connection gets a fresh subject; it ends when the last subscriber leaves or the source ends, and the
    // next subscriber then connects anew. The subject is held by the source's observer, not by the state: every
    // subscription's disposable holds the state, and the subject holds the subscribers, so a subscriber whose own
    // disposables hold that disposable (an operator downstream) would otherwise keep itself alive once the source
    // is gone.
    struct State {
        std::mutex mutex;
        std::weak_ptr<detail::SubjectCore<T>> subject;
        SerialDisposable connection;
        std::uint64_t generation = 0;
        std::int64_t subscribers = 0;
    };
    auto state = std::make_shared<State>();
    return create([source = *this, state](Observer<T> observer) {
        std::shared_ptr<detail::SubjectCore<T>> subject;
        std::optional<SerialDisposable> newConnection;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(state->mutex);
            subject = state->subject.lock();
            if (!subject || subject->hasEnded()) {
                subject = std::make_shared<detail::SubjectCore<T>>(0, false);
                state->subject = subject;
                state->connection = SerialDisposable();
                state->subscribers = 0;
                ++state->generation;
                newConnection = state->connection;
            }
            ++state->subscribers;
            generation = state->generation;
        }
        const Disposable subscription = subject->subscribe(observer);
        if (newConnection) {
            newConnection->set(source.subscribe(subject->asObserver()));
        }
        return Disposable::create([state, subscription, generation] {
            subscription.dispose();
            std::optional<SerialDisposable> ended;
            {
                std::lock_guard lock(state->mutex);
                if (generation != state->generation || --state->subscribers > 0) {
                    return;
                }
                ended = state->connection;
                state->subject.reset();
            }
            ended->dispose();
        });
    });
}

} // namespace platform::reactive
