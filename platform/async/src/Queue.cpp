#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/async/detail/Timers.hpp>

#include "MainQueueSpecifics.hpp"
#include "QueueCore.hpp"

#include <thread>

namespace platform::async {
namespace {

// The main queue as a Queue; it has no state of its own, so references to it never dangle.
class MainQueueHandle final : public Queue {
public:
    MainQueueHandle()
        : Queue(detail::mainQueueSpecifics())
    {
    }

    void async(std::function<void()> work) override { MainQueue::async(std::move(work)); }
    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        MainQueue::asyncAfter(delay, std::move(work));
    }
    [[nodiscard]] bool isCurrent() const override { return MainQueue::isCurrent(); }
};

std::size_t defaultWidth()
{
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace

Queue::Queue()
    : specifics_(std::make_shared<detail::SpecificStorage>())
{
}

Queue::Queue(std::shared_ptr<detail::SpecificStorage> specifics)
    : specifics_(std::move(specifics))
{
}

void Queue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    detail::runAfter(delay, [queue = retain(), work = std::move(work)] { queue->async(work); });
}

std::shared_ptr<Queue> Queue::retain()
{
    // Aliasing constructor with an empty owner: a pointer that owns nothing.
    return std::shared_ptr<Queue>(std::shared_ptr<Queue>(), this);
}

SerialQueue::SerialQueue(std::string label)
    : core_(std::make_shared<detail::QueueCore>(std::move(label), 1, specifics()))
{
}

void SerialQueue::async(std::function<void()> work)
{
    core_->submit(std::move(work), false);
}

bool SerialQueue::isCurrent() const
{
    return core_->isCurrent();
}

std::shared_ptr<Queue> SerialQueue::retain()
{
    return std::make_shared<SerialQueue>(*this);
}

const std::string& SerialQueue::label() const
{
    return core_->label();
}

ConcurrentQueue::ConcurrentQueue(std::string label, std::size_t width)
    : core_(std::make_shared<detail::QueueCore>(std::move(label), width == 0 ? defaultWidth() : width, specifics()))
{
}

void ConcurrentQueue::async(std::function<void()> work)
{
    core_->submit(std::move(work), false);
}

void ConcurrentQueue::asyncBarrier(std::function<void()> work)
{
    core_->submit(std::move(work), true);
}

bool ConcurrentQueue::isCurrent() const
{
    return core_->isCurrent();
}

std::shared_ptr<Queue> ConcurrentQueue::retain()
{
    return std::make_shared<ConcurrentQueue>(*this);
}

const std::string& ConcurrentQueue::label() const
{
    return core_->label();
}

std::size_t ConcurrentQueue::width() const
{
    return core_->width();
}

Queue& mainQueue()
{
    // Never destroyed: worker threads may still hand work to the main queue while the process exits.
    static MainQueueHandle* const queue = new MainQueueHandle;
    return *queue;
}

ConcurrentQueue& globalQueue()
{
    // Never destroyed: background work may still run while the process exits.
    static ConcurrentQueue* const queue = new ConcurrentQueue("global");
    return *queue;
}

} // namespace platform::async
