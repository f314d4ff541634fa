#include "QueueCore.hpp"

#include "RunningQueue.hpp"
#include "WorkerPool.hpp"

#include <algorithm>

namespace platform::async::detail {

QueueCore::QueueCore(std::string label, std::size_t width, std::shared_ptr<SpecificStorage> specifics)
    : label_(std::move(label))
    , width_(std::max<std::size_t>(width, 1))
    , specifics_(std::move(specifics))
{
}

void QueueCore::submit(std::function<void()> work, bool barrier)
{
    const std::lock_guard lock(mutex_);
    pending_.push_back(Item { std::move(work), barrier });
    startRunnableItems();
}

bool QueueCore::isCurrent() const
{
    return RunningQueue::current().core == this;
}

void QueueCore::startRunnableItems()
{
    while (!pending_.empty() && !barrierRunning_) {
        const bool barrier = pending_.front().barrier;
        if (barrier ? running_ > 0 : running_ >= width_) {
            return;
        }
        auto item = std::make_shared<Item>(std::move(pending_.front()));
        pending_.pop_front();
        ++running_;
        barrierRunning_ = barrier;
        WorkerPool::shared().submit([self = shared_from_this(), item] { self->run(*item); });
    }
}

void QueueCore::run(const Item& item)
{
    {
        const RunningQueueScope scope({ this, specifics_.get() });
        runReportingExceptions(item.work);
    }
    const std::lock_guard lock(mutex_);
    --running_;
    if (item.barrier) {
        barrierRunning_ = false;
    }
    startRunnableItems();
}

} // namespace platform::async::detail
