#pragma once

#include <platform/async/QueueSpecific.hpp>

#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace platform::async {

namespace detail {
class QueueCore;
}

// Somewhere to run work. Subclasses decide the thread and the order.
class Queue {
public:
    Queue();
    Queue(const Queue&) = default;
    Queue& operator=(const Queue&) = default;
    virtual ~Queue() = default;

    virtual void async(std::function<void()> work) = 0;

    // Runs the work on this queue once the delay has passed.
    virtual void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work);

    // True when the caller runs as work of this queue.
    [[nodiscard]] virtual bool isCurrent() const { return false; }

    // A reference that keeps the queue alive until queued continuations have run. Queues that are not
    // handles over shared state return a non-owning reference, so they must outlive their work.
    [[nodiscard]] virtual std::shared_ptr<Queue> retain();

    // Sets (or with no value, removes) the value this queue carries under the key.
    template <typename T> void setSpecific(const QueueSpecificKey<T>& key, std::optional<T> value)
    {
        specifics_->set(key.id(), value ? std::optional<std::any>(std::move(*value)) : std::nullopt);
    }

    // The value under the key of the queue the caller runs on; none outside any queue.
    template <typename T> [[nodiscard]] static std::optional<T> currentSpecific(const QueueSpecificKey<T>& key)
    {
        const auto* storage = detail::currentSpecificStorage();
        if (storage == nullptr) {
            return std::nullopt;
        }
        const std::any value = storage->get(key.id());
        if (const T* typed = std::any_cast<T>(&value)) {
            return *typed;
        }
        return std::nullopt;
    }

protected:
    explicit Queue(std::shared_ptr<detail::SpecificStorage> specifics);
    [[nodiscard]] const std::shared_ptr<detail::SpecificStorage>& specifics() const { return specifics_; }

private:
    std::shared_ptr<detail::SpecificStorage> specifics_;
};

// Runs one item at a time, in the order queued, on the shared worker threads. Copies are handles to the
// same queue; the queue lives while a handle or queued work refers to it.
class SerialQueue final : public Queue {
public:
    explicit SerialQueue(std::string label = {});

    void async(std::function<void()> work) override;
    [[nodiscard]] bool isCurrent() const override;
    [[nodiscard]] std::shared_ptr<Queue> retain() override;
    [[nodiscard]] const std::string& label() const;

private:
    std::shared_ptr<detail::QueueCore> core_;
};

// Runs up to `width` items at once (by default one per processor). A barrier item waits until the items
// queued before it have finished, runs alone, and holds back the items queued after it.
class ConcurrentQueue final : public Queue {
public:
    explicit ConcurrentQueue(std::string label = {}, std::size_t width = 0);

    void async(std::function<void()> work) override;
    void asyncBarrier(std::function<void()> work);
    [[nodiscard]] bool isCurrent() const override;
    [[nodiscard]] std::shared_ptr<Queue> retain() override;
    [[nodiscard]] const std::string& label() const;
    [[nodiscard]] std::size_t width() const;

    // Runs the work as a barrier and waits for its result. Called from work of this queue, it runs at once
    // (without exclusive access) instead of waiting on itself forever.
    template <typename F> auto syncBarrier(F&& work) -> std::invoke_result_t<F&>;

private:
    std::shared_ptr<detail::QueueCore> core_;
};

// The GUI thread's queue, as a Queue.
Queue& mainQueue();

// A shared concurrent queue for background work.
ConcurrentQueue& globalQueue();

namespace detail {

template <typename F, typename Submit> auto runAndWait(F& work, Submit&& submit) -> std::invoke_result_t<F&>
{
    using Result = std::invoke_result_t<F&>;
    auto task = std::make_shared<std::packaged_task<Result()>>([&work]() -> Result { return work(); });
    auto result = task->get_future();
    submit([task] { (*task)(); });
    return result.get();
}

} // namespace detail

// Runs the work on the queue and waits for its result; exceptions reach the caller. Called from the
// queue itself, the work runs at once instead of waiting on itself forever.
template <typename F> auto sync(Queue& queue, F&& work) -> std::invoke_result_t<F&>
{
    if (queue.isCurrent()) {
        return work();
    }
    return detail::runAndWait(work, [&queue](std::function<void()> job) { queue.async(std::move(job)); });
}

template <typename F> auto ConcurrentQueue::syncBarrier(F&& work) -> std::invoke_result_t<F&>
{
    if (isCurrent()) {
        return work();
    }
    return detail::runAndWait(work, [this](std::function<void()> job) { asyncBarrier(std::move(job)); });
}

} // namespace platform::async
