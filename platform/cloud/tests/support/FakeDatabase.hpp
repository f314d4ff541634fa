#pragma once

#include <platform/cloud/Database.hpp>
#include <platform/reactive/Subjects.hpp>

#include <map>
#include <vector>

namespace platform::cloud::testing {

// A database for tests: records kept in memory, answered at once on the calling thread. A fetch reports
// each found record's scripted progress fractions (1 by default); a query hands out scripted pages.
class FakeDatabase final : public Database {
public:
    std::map<QString, Record> records;
    // Progress fractions reported per record name, in order.
    std::map<QString, std::vector<double>> progress;
    // An error every fetch reports besides what it finds.
    std::exception_ptr fetchError;
    // Pages of record names the query returns, one per operation, each with a cursor when another follows.
    std::vector<std::vector<QString>> pages;
    std::exception_ptr queryError;
    std::optional<std::vector<Subscription>> subscriptions = std::vector<Subscription> {};
    std::vector<Subscription> saved;
    std::vector<FetchRecordsOperation> fetches;
    // The queries started (a cursor's continuation is not one).
    std::vector<Query> startedQueries;
    int queries = 0;

    void add(FetchRecordsOperation operation) override
    {
        std::map<QString, Record> found;
        for (const auto& id : operation.recordIDs) {
            const auto record = records.find(id.recordName);
            if (record == records.end()) {
                continue;
            }
            const auto fractions = progress.find(id.recordName);
            for (double fraction : fractions != progress.end() ? fractions->second : std::vector<double> { 1.0 }) {
                if (operation.perRecordProgress) {
                    operation.perRecordProgress(id, fraction);
                }
            }
            Record copy = record->second;
            if (operation.desiredKeys) {
                copy.keepOnly(*operation.desiredKeys);
            }
            found.emplace(id.recordName, std::move(copy));
        }
        fetches.push_back(operation);
        if (operation.completion) {
            operation.completion(std::move(found), fetchError);
        }
    }

    void add(QueryOperation operation) override
    {
        const std::size_t index = std::holds_alternative<QueryCursor>(operation.start)
            ? std::get<QueryCursor>(operation.start).position.toULongLong()
            : 0;
        ++queries;
        if (const auto* query = std::get_if<Query>(&operation.start)) {
            startedQueries.push_back(*query);
        }
        if (index < pages.size()) {
            for (const auto& name : pages[index]) {
                Record copy = records.at(name);
                if (operation.desiredKeys) {
                    copy.keepOnly(*operation.desiredKeys);
                }
                operation.recordFetched(copy);
            }
        }
        std::optional<QueryCursor> next;
        if (index + 1 < pages.size()) {
            next = QueryCursor { Query {}, QString::number(index + 1) };
        }
        operation.completion(std::move(next), queryError);
    }

    void fetchAllSubscriptions(
        std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion) override
    {
        completion(subscriptions, subscriptions ? nullptr : std::make_exception_ptr(std::runtime_error("offline")));
    }

    void save(Subscription subscription, std::function<void(std::exception_ptr)> completion) override
    {
        saved.push_back(std::move(subscription));
        if (completion) {
            completion(nullptr);
        }
    }

    reactive::Observable<QueryNotification> notifications() const override { return subject.asObservable(); }

    reactive::PublishSubject<QueryNotification> subject;
};

} // namespace platform::cloud::testing
