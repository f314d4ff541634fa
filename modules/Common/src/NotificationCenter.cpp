#include <Common/NotificationCenter.hpp>

#include <platform/async/MainQueue.hpp>

#include <algorithm>

namespace common {

using platform::async::MainQueue;
using platform::reactive::Disposable;
using platform::reactive::Observable;
using platform::reactive::Observer;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const NotificationName& name, const void* object, QVariantMap userInfo)
{
    post(name.toString(), object, std::move(userInfo));
}

void NotificationCenter::post(const QString& name, const void* object, QVariantMap userInfo)
{
    Notification notification { name, object, std::move(userInfo) };
    if (MainQueue::isCurrent()) {
        deliver(notification);
        return;
    }
    MainQueue::async([this, notification = std::move(notification)] { deliver(notification); });
}

Observable<Notification> NotificationCenter::notifications(const NotificationName& name)
{
    return notifications(name.toString());
}

Observable<Notification> NotificationCenter::notifications(const QString& name)
{
    return Observable<Notification>::create([this, name](Observer<Notification> observer) {
        auto handler = std::make_shared<Handler>(
            [observer](const Notification& notification) { observer.onNext(notification); });
        std::uint64_t id = 0;
        {
            const std::scoped_lock lock(mutex_);
            id = nextId_++;
            observers_.push_back({ id, name, std::move(handler) });
        }
        return Disposable::create([this, id] { remove(id); });
    });
}

void NotificationCenter::deliver(const Notification& notification)
{
    // Observers may subscribe or dispose while being told, so work from a snapshot and ask again before each.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    {
        const std::scoped_lock lock(mutex_);
        for (const auto& entry : observers_) {
            if (entry.name == notification.name) {
                targets.emplace_back(entry.id, entry.handler);
            }
        }
    }
    for (const auto& [id, handler] : targets) {
        bool stillObserving = false;
        {
            const std::scoped_lock lock(mutex_);
            stillObserving = std::any_of(
                observers_.begin(), observers_.end(), [id = id](const Entry& entry) { return entry.id == id; });
        }
        if (stillObserving) {
            (*handler)(notification);
        }
    }
}

void NotificationCenter::remove(std::uint64_t id)
{
    const std::scoped_lock lock(mutex_);
    std::erase_if(observers_, [id](const Entry& entry) { return entry.id == id; });
}

} // namespace common
