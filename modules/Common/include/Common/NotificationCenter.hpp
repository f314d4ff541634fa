#pragma once

#include <Common/Names.hpp>

#include <platform/reactive/Observable.hpp>

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace common {

// One posted notification: its name, the object that posted it (compared by address only, never followed)
// and its user info.
struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

// The application's notification centre. Observers subscribe to one name as a stream; a post reaches every
// observer of its name that is subscribed when it is delivered. Delivery runs on the main queue: a post made
// there is delivered before post() returns, a post from another thread is handed to the main queue.
class NotificationCenter {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre.
    static NotificationCenter& defaultCenter();

    void post(const NotificationName& name, const void* object = nullptr, QVariantMap userInfo = {});
    void post(const QString& name, const void* object = nullptr, QVariantMap userInfo = {});

    // The notifications of one name, from whatever object posts them. Disposing the subscription stops
    // delivery at once, also for posts already handed to the main queue.
    [[nodiscard]] platform::reactive::Observable<Notification> notifications(const NotificationName& name);
    [[nodiscard]] platform::reactive::Observable<Notification> notifications(const QString& name);

private:
    using Handler = std::function<void(const Notification&)>;
    struct Entry {
        std::uint64_t id;
        QString name;
        std::shared_ptr<Handler> handler;
    };

    void deliver(const Notification& notification);
    void remove(std::uint64_t id);

    std::mutex mutex_;
    std::uint64_t nextId_ = 0;
    std::vector<Entry> observers_;
};

} // namespace common
