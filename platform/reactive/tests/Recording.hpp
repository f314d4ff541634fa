#pragma once

#include <platform/reactive/Observable.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::reactive::testing {

// What a subscriber saw: values in order and how the stream ended.
template <class T> struct Events {
    std::vector<T> values;
    bool completed = false;
    std::optional<std::string> error;
};

// Subscribes and records; the events stay readable after the stream ends.
template <class T> class Recording {
public:
    explicit Recording(const Observable<T>& source)
        : events_(std::make_shared<Events<T>>())
    {
        subscription_
            = source.subscribe(Observer<T>([events = events_](const T& value) { events->values.push_back(value); },
                [events = events_](std::exception_ptr error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& caught) {
                        events->error = caught.what();
                    }
                },
                [events = events_] { events->completed = true; }));
    }

    const std::vector<T>& values() const { return events_->values; }
    bool completed() const { return events_->completed; }
    const std::optional<std::string>& error() const { return events_->error; }
    bool ended() const { return completed() || error().has_value(); }
    const Disposable& subscription() const { return subscription_; }

private:
    std::shared_ptr<Events<T>> events_;
    Disposable subscription_;
};

inline std::exception_ptr failure(const std::string& message)
{
    return std::make_exception_ptr(std::runtime_error(message));
}

// A cold source that emits the values and completes.
template <class T> Observable<T> sequence(std::vector<T> values)
{
    return Observable<T>::create([values = std::move(values)](Observer<T> observer) {
        for (const auto& value : values) {
            observer.onNext(value);
        }
        observer.onCompleted();
        return Disposable::empty();
    });
}

} // namespace platform::reactive::testing
