#include "platform/reactive/Scheduler.hpp"

#include <platform/async/MainQueue.hpp>

#include <atomic>

namespace platform::reactive {

MainScheduler& MainScheduler::instance()
{
    static MainScheduler scheduler;
    return scheduler;
}

Disposable MainScheduler::scheduleAfter(std::chrono::milliseconds delay, std::function<void()> action)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    async::MainQueue::asyncAfter(delay, [cancelled, action = std::move(action)] {
        if (!cancelled->load()) {
            action();
        }
    });
    return Disposable::create([cancelled] { cancelled->store(true); });
}

Disposable VirtualTimeScheduler::scheduleAfter(std::chrono::milliseconds delay, std::function<void()> action)
{
    auto cancelled = std::make_shared<bool>(false);
    due_.emplace(now_ + delay, Entry { std::move(action), cancelled });
    return Disposable::create([cancelled] { *cancelled = true; });
}

void VirtualTimeScheduler::advanceBy(std::chrono::milliseconds duration)
{
    const auto target = now_ + duration;
    while (!due_.empty() && due_.begin()->first <= target) {
        auto node = due_.extract(due_.begin());
        now_ = node.key();
        if (!*node.mapped().cancelled) {
            node.mapped().action();
        }
    }
    now_ = target;
}

} // namespace platform::reactive
