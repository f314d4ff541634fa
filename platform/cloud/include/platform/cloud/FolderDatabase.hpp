#pragma once

#include <platform/cloud/Database.hpp>

#include <platform/reactive/Subjects.hpp>

#include <QString>

#include <memory>

namespace platform::cloud {

// A database kept in a folder: one sub-folder per record, named by the record name ("/", "\", "%" and a leading
// "." written as %2F, %5C, %25, %2E), holding "record.json"
// (see RecordFile.hpp) and the record's asset files; the saved subscriptions in "subscriptions.json". Assets
// are handed out as the files in the folder, never copied. Used offline, by tests and by benchmarks.
// Operations run on the shared background queue and call back there.
class FolderDatabase final : public Database {
public:
    explicit FolderDatabase(QString folder, int pageSize = 100);

    void add(FetchRecordsOperation operation) override;
    void add(QueryOperation operation) override;
    void fetchAllSubscriptions(
        std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion) override;
    void save(Subscription subscription, std::function<void(std::exception_ptr)> completion) override;
    [[nodiscard]] reactive::Observable<QueryNotification> notifications() const override;

    // Writes or replaces a record, copying its asset files beside it, and tells the subscriptions that match
    // it. Synchronous; throws CloudException.
    void saveRecord(const Record& record);
    // Removes a record and tells the subscriptions that matched it. Nothing there does nothing.
    void deleteRecord(const RecordID& recordID);

    [[nodiscard]] const QString& folder() const { return folder_; }

private:
    // Operations still queued after the database is gone work on the folder alone, so these take it.
    [[nodiscard]] static QString recordFolder(const QString& root, const QString& recordName);
    // The entry of a record in the store's folder, and back.
    [[nodiscard]] static QString folderName(const QString& recordName);
    [[nodiscard]] static QString recordName(const QString& folderName);
    [[nodiscard]] static std::optional<Record> load(const QString& root, const QString& recordName);
    [[nodiscard]] static std::vector<Subscription> loadSubscriptions(const QString& root);
    void announce(QueryNotification::Reason reason, const Record& record) const;

    QString folder_;
    int pageSize_;
    reactive::PublishSubject<QueryNotification> notifications_;
};

} // namespace platform::cloud
