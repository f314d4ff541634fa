#pragma once

#include <platform/cloud/Predicate.hpp>
#include <platform/cloud/Record.hpp>

#include <platform/reactive/Observable.hpp>

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace platform::cloud {

struct SortDescriptor {
    QString key;
    bool ascending = true;

    friend bool operator==(const SortDescriptor&, const SortDescriptor&) = default;
};

struct Query {
    QString recordType;
    Predicate predicate = Predicate::always();
    std::vector<SortDescriptor> sortDescriptors;

    friend bool operator==(const Query&, const Query&) = default;
};

// Where the next page of a query starts. Only the store that handed it out can read it.
struct QueryCursor {
    Query query;
    QString position;
};

// Fetches records by name. Callbacks run on the store's queues, one at a time.
struct FetchRecordsOperation {
    std::vector<RecordID> recordIDs;
    // Fields to fetch; nothing fetches all of them.
    std::optional<QStringList> desiredKeys;
    // How far the fetch of one record has come, 0 to 1.
    std::function<void(const RecordID&, double)> perRecordProgress;
    // The records found, by record name, and the store's error, if any. Records not found are missing from
    // the map; that alone is not an error.
    std::function<void(std::map<QString, Record>, std::exception_ptr)> completion;
};

// Reads one page of a query (a new query or a cursor). Callbacks run on the store's queues, one at a time.
struct QueryOperation {
    std::variant<Query, QueryCursor> start;
    std::optional<QStringList> desiredKeys;
    // Records per page; nothing means the store's own page size.
    std::optional<int> resultsLimit;
    std::function<void(const Record&)> recordFetched;
    // The cursor of the next page (none when this was the last) and the store's error, if any.
    std::function<void(std::optional<QueryCursor>, std::exception_ptr)> completion;
};

// A standing query whose matching changes the store announces as notifications.
struct Subscription {
    enum Option { firesOnRecordCreation = 1, firesOnRecordUpdate = 2, firesOnRecordDeletion = 4 };

    QString subscriptionID;
    QString recordType;
    Predicate predicate = Predicate::always();
    int options = 0;
    // Silent notifications only carry the news that something changed.
    bool shouldSendContentAvailable = false;
};

// A change that a subscription reported.
struct QueryNotification {
    enum class Reason { recordCreated, recordUpdated, recordDeleted };

    Reason reason = Reason::recordCreated;
    std::optional<RecordID> recordID;
    QString subscriptionID;
};

// A database of records. Every operation answers asynchronously on the store's queues.
class Database {
public:
    virtual ~Database() = default;

    virtual void add(FetchRecordsOperation operation) = 0;
    virtual void add(QueryOperation operation) = 0;
    // The saved subscriptions, or the error.
    virtual void fetchAllSubscriptions(
        std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion)
        = 0;
    virtual void save(Subscription subscription, std::function<void(std::exception_ptr)> completion) = 0;

    // The notifications of the saved subscriptions, as they arrive (on the store's queues).
    [[nodiscard]] virtual reactive::Observable<QueryNotification> notifications() const = 0;
};

} // namespace platform::cloud

// Notifications travel in the user info of the application's notification centre.
Q_DECLARE_METATYPE(platform::cloud::QueryNotification)
