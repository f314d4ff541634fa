#include <platform/async/MainQueue.hpp>
#include <platform/async/detail/SpecificStorage.hpp>

#include "MainQueueSpecifics.hpp"
#include "RunningQueue.hpp"

#include <atomic>

namespace platform::async::detail {

void SpecificStorage::set(std::uint64_t key, std::optional<std::any> value)
{
    const std::lock_guard lock(mutex_);
    if (value) {
        values_.insert_or_assign(key, std::move(*value));
    } else {
        values_.erase(key);
    }
}

std::any SpecificStorage::get(std::uint64_t key) const
{
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? std::any() : found->second;
}

std::uint64_t nextSpecificKeyId()
{
    static std::atomic<std::uint64_t> lastId { 0 };
    return ++lastId;
}

RunningQueue& RunningQueue::current()
{
    thread_local RunningQueue running;
    return running;
}

const std::shared_ptr<SpecificStorage>& mainQueueSpecifics()
{
    static const auto storage = std::make_shared<SpecificStorage>();
    return storage;
}

SpecificStorage* currentSpecificStorage()
{
    if (auto* specifics = RunningQueue::current().specifics) {
        return specifics;
    }
    return MainQueue::isCurrent() ? mainQueueSpecifics().get() : nullptr;
}

} // namespace platform::async::detail
