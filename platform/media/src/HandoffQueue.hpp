#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace platform::media::detail {

// Items handed from producers to one consumer thread. tryPush refuses beyond the capacity (0: unbounded);
// pop waits for an item and gives none once the queue is closed and empty. A producer refused for want of room
// can wait for some with waitForRoom.
template <typename T> class HandoffQueue {
public:
    explicit HandoffQueue(std::size_t capacity = 0)
        : capacity_(capacity)
    {
    }

    bool tryPush(T item)
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_ || (capacity_ > 0 && items_.size() >= capacity_)) {
                return false;
            }
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
        return true;
    }

    [[nodiscard]] bool hasRoom() const
    {
        std::lock_guard lock(mutex_);
        return !closed_ && (capacity_ == 0 || items_.size() < capacity_);
    }

    std::optional<T> pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
        if (items_.empty()) {
            return std::nullopt;
        }
        T item = std::move(items_.front());
        items_.pop_front();
        lock.unlock();
        room_.notify_all();
        return item;
    }

    // Waits until there is room or the queue is closed; false when the deadline came first.
    bool waitForRoom(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(mutex_);
        return room_.wait_until(
            lock, deadline, [this] { return closed_ || capacity_ == 0 || items_.size() < capacity_; });
    }

    // Producers are refused from now on; the consumer drains what is queued. With `discard`, queued items go.
    void close(bool discard)
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            if (discard) {
                items_.clear();
            }
        }
        ready_.notify_all();
        room_.notify_all();
    }

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;
    std::deque<T> items_;
    bool closed_ = false;
};

} // namespace platform::media::detail
