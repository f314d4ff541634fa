#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/detail/EmissionQueue.hpp>

#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform::reactive::detail {

// The shared state of a subject: its observers, the values it replays to new observers and its terminal
// event. The lock guards only this state; observers are called outside it, one event at a time through the
// emission queue, so an observer may emit into, subscribe to or dispose from the subject while it runs.
template <class T> class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    // `replayAfterEnd`: whether observers that arrive after the end still receive the buffered values.
    SubjectCore(std::size_t bufferSize, bool replayAfterEnd)
        : bufferSize_(bufferSize)
        , replayAfterEnd_(replayAfterEnd)
    {
    }

    void seed(T value) { buffer_.push_back(std::move(value)); }

    void onNext(T value)
    {
        queue_.post([self = this->shared_from_this(), value = std::move(value)] { self->deliverNext(value); });
    }

    void onError(std::exception_ptr error)
    {
        queue_.post([self = this->shared_from_this(), error = std::move(error)] { self->deliverEnd(error); });
    }

    void onCompleted()
    {
        queue_.post([self = this->shared_from_this()] { self->deliverEnd(nullptr); });
    }

    Disposable subscribe(const Observer<T>& observer)
    {
        const auto key = nextKey();
        if (queue_.isDrainingOnThisThread()) {
            // Subscribed from inside one of this subject's own deliveries: the new observer gets the replay now,
            // ahead of any event still queued.
            attach(key, observer);
        } else {
            queue_.post([self = this->shared_from_this(), key, observer] { self->attach(key, observer); });
        }
        return Disposable::create([weak = this->weak_from_this(), key] {
            if (const auto self = weak.lock()) {
                self->detach(key);
            }
        });
    }

    // The newest buffered value; a subject with a seed always has one.
    T latest() const
    {
        std::lock_guard lock(mutex_);
        return buffer_.back();
    }

    bool hasEnded() const
    {
        std::lock_guard lock(mutex_);
        return ended_;
    }

    bool hasObservers() const
    {
        std::lock_guard lock(mutex_);
        return !observers_.empty();
    }

    Observer<T> asObserver()
    {
        auto self = this->shared_from_this();
        return Observer<T>([self](const T& value) { self->onNext(value); },
            [self](std::exception_ptr error) { self->onError(std::move(error)); }, [self] { self->onCompleted(); });
    }

private:
    using Key = std::uint64_t;
    using Entry = std::pair<Key, Observer<T>>;

    Key nextKey()
    {
        std::lock_guard lock(mutex_);
        return nextKey_++;
    }

    void deliverNext(const T& value)
    {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(mutex_);
            if (ended_) {
                return;
            }
            if (bufferSize_ > 0) {
                buffer_.push_back(value);
                if (buffer_.size() > bufferSize_) {
                    buffer_.pop_front();
                }
            }
            snapshot = observers_;
        }
        // An observer disposed by an earlier one in this loop is stopped, so it receives nothing.
        for (const auto& [key, observer] : snapshot) {
            observer.onNext(value);
        }
    }

    void deliverEnd(std::exception_ptr error)
    {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(mutex_);
            if (ended_) {
                return;
            }
            ended_ = true;
            error_ = error;
            snapshot.swap(observers_);
        }
        for (const auto& [key, observer] : snapshot) {
            end(observer, error);
        }
    }

    void attach(Key key, const Observer<T>& observer)
    {
        std::deque<T> replay;
        std::exception_ptr error;
        bool ended = false;
        {
            std::lock_guard lock(mutex_);
            // Disposal stops the observer before it detaches, so a stopped one must not be added.
            if (observer.isStopped()) {
                return;
            }
            ended = ended_;
            error = error_;
            if (!ended) {
                observers_.emplace_back(key, observer);
            }
            if (!ended || replayAfterEnd_) {
                replay = buffer_;
            }
        }
        for (const auto& value : replay) {
            observer.onNext(value);
        }
        if (ended) {
            end(observer, error);
        }
    }

    void detach(Key key)
    {
        std::optional<Observer<T>> removed;
        std::lock_guard lock(mutex_);
        for (auto entry = observers_.begin(); entry != observers_.end(); ++entry) {
            if (entry->first == key) {
                removed = std::move(entry->second);
                observers_.erase(entry);
                return;
            }
        }
    }

    static void end(const Observer<T>& observer, const std::exception_ptr& error)
    {
        if (error) {
            observer.onError(error);
        } else {
            observer.onCompleted();
        }
    }

    const std::size_t bufferSize_;
    const bool replayAfterEnd_;
    mutable std::mutex mutex_;
    std::vector<Entry> observers_;
    std::deque<T> buffer_;
    bool ended_ = false;
    std::exception_ptr error_;
    Key nextKey_ = 0;
    EmissionQueue queue_;
};

} // namespace platform::reactive::detail
